#pragma once
#include <QString>
#include <stdexcept>

namespace vantrel {

// A file-system failure: names the file and carries the system's message.
class ErreurFichier : public std::runtime_error {
public:
    ErreurFichier(const QString& fichier, const QString& message)
        : std::runtime_error((fichier + QStringLiteral(": ") + message).toStdString()),
          Fichier(fichier), Message(message) {}
    QString Fichier;
    QString Message;
    QString texte() const { return QString::fromStdString(what()); }
};

// A table asked to hold more rows than it can.
class ErreurCapacite : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vantrel
