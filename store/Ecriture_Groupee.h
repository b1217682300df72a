#pragma once
// Files replaced together: each new content is written and synced beside its file first,
// and the files are replaced only once every one of them was written. A full disk or a
// refused write therefore leaves every file as it was.
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

namespace vantrel {

class Ecriture_Groupee {
public:
    // One temporary file beside its target, written through.
    class Temporaire {
    public:
        // Writes all the bytes or throws ErreurFichier naming the target.
        void Ecrit(QByteArrayView octets);
        const QString& Cible() const { return cible_; }

    private:
        friend class Ecriture_Groupee;
        QString cible_;
        QString vraie_; // where a link points, else the target itself
        QString chemin_;
        int fd_ = -1;
    };

    Ecriture_Groupee() = default;
    Ecriture_Groupee(const Ecriture_Groupee&) = delete;
    Ecriture_Groupee& operator=(const Ecriture_Groupee&) = delete;
    // Temporaries not yet renamed are removed: their targets stay as they were.
    ~Ecriture_Groupee();

    // Opens the temporary of a target; throws ErreurFichier (read-only target, folder
    // missing or not writable). The reference stays valid until the group ends.
    Temporaire& Ouvre(const QString& cible);
    // Syncs every temporary, then renames each over its target. Throws ErreurFichier when
    // a temporary cannot be completed: then no target has been replaced.
    void Valide();

private:
    void abandonne() noexcept;
    std::vector<std::unique_ptr<Temporaire>> fichiers_;
};

} // namespace vantrel
