#pragma once
// One writer at a time per program folder: a lock file inside the folder, held for the
// life of this object. The lock left by a process that died is taken over, and so is a
// lock file that names no holder (cut to nothing by a crash as it was written), and a
// symbolic link that names nothing.
#include <QLockFile>
#include <QString>

namespace vantrel {

class Verrou_Dossier {
public:
    enum class Etat {
        Pris,       // this process holds the folder
        Occupe,     // another live program holds it
        Impossible, // the folder cannot hold the lock file (read-only, missing, full)
        Invalide    // something that is no lock stands at its name (a folder, a device):
                    // nobody holds the folder, yet no lock can be taken; see Raison()
    };
    // What a refused writer says.
    static constexpr const char* Message_Occupe = "another Vantrel is using this folder";
    static constexpr const char* Nom_Fichier = "vantrel.lock";

    explicit Verrou_Dossier(const QString& dossier_programme);
    // Never waits: a second writer is refused at once.
    Etat Prend();
    bool Tenu() const { return verrou_.isLocked(); }
    // Gives the folder up before this process hands over to another program.
    void Rend() { verrou_.unlock(); }
    // After Invalide: what stands there and how to mend it.
    QString Raison() const { return raison_; }

private:
    QString fichier_;
    QLockFile verrou_;
    QString raison_;
};

} // namespace vantrel
