#pragma once
// BMP pictures turned into PNG files by optipng, several at once (one per core), inside the
// pumping wait so that the window keeps answering while they run.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QProcess;

namespace vantrel {

class Compression {
public:
    // paralleles <= 0: one per core. programme: the optimiser to run; by default optipng
    // found on the PATH (none: every picture is left to the caller's own writer).
    explicit Compression(int paralleles = 0, QString programme = Programme_Defaut());
    Compression(const Compression&) = delete;
    Compression& operator=(const Compression&) = delete;
    // Compressions still running are stopped.
    ~Compression();

    static QString Programme_Defaut();

    // Queues f.bmp for f.png; delai_ms bounds the run of the tool.
    void Ajoute(const QString& bmp, int delai_ms);
    // A BMP whose PNG was made is deleted at once (a large file: removing them all at the
    // end would hold the window).
    bool Supprime_Bmp = false;
    // Starts what may start and collects what ended; never waits.
    void Avance();
    // Pumps until every compression ended. Returns the BMP files whose PNG is missing (tool
    // missing, failed, stopped at its time-out), in the order they were queued.
    QStringList Attend();
    int En_Cours() const;

private:
    struct Travail;
    void termine(Travail& t, bool ok);
    void avance();
    QString programme_;
    int paralleles_;
    std::vector<std::unique_ptr<Travail>> travaux_;
    size_t prochain_ = 0;
    bool dans_avance_ = false;
    bool arret_ = false;
    bool encore_ = false;
};

// The PNG beside a BMP: same base name.
QString Png_De(const QString& bmp);

} // namespace vantrel
