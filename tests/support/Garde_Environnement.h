#pragma once
// Sets or removes one environment variable for one scope; its previous bytes, or its absence,
// come back however the scope ends.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace vantrel {

class Garde_Environnement {
public:
    // nullopt removes the variable for the scope; a value is written as a file name is.
    Garde_Environnement(const char* nom, const std::optional<QString>& valeur)
        : nom_(nom), avant_(Lit(nom)) {
        Ecrit(nom_, valeur ? std::optional<QByteArray>(QFile::encodeName(*valeur)) : std::nullopt);
    }
    ~Garde_Environnement() { Ecrit(nom_, avant_); }
    Garde_Environnement(const Garde_Environnement&) = delete;
    Garde_Environnement& operator=(const Garde_Environnement&) = delete;

    // The variable's bytes; nullopt when it is not set (an empty value is set).
    static std::optional<QByteArray> Lit(const char* nom) {
        return qEnvironmentVariableIsSet(nom) ? std::optional<QByteArray>(qgetenv(nom))
                                              : std::nullopt;
    }

private:
    static void Ecrit(const char* nom, const std::optional<QByteArray>& valeur) {
        if (valeur)
            qputenv(nom, *valeur);
        else
            qunsetenv(nom);
    }

    const char* nom_;
    std::optional<QByteArray> avant_;
};

} // namespace vantrel
