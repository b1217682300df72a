#pragma once
// BMP pictures turned into PNG files by optipng, several at once (one per core), inside the
// pumping wait so that the window keeps answering while they run.
#include <QDeadlineTimer>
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

    // Queues f.bmp for f.png; delai_ms bounds the run of the tool, and so does
    // Delai_Max_ms.
    void Ajoute(const QString& bmp, int delai_ms);
    // A tool that hangs is stopped after Delai_Max_ms; from the first start, the tools get
    // Budget_ms in all (then the running ones are stopped and the others never start). What
    // they did not make is the caller's to write.
    int Delai_Max_ms = 20 * 1000;
    int Budget_ms = 60 * 1000;
    // A BMP whose PNG was made is deleted at once (a large file: removing them all at the
    // end would hold the window).
    bool Supprime_Bmp = false;
    // Starts what may start and collects what ended; never waits.
    void Avance();
    // Pumps until every compression ended. Returns the BMP files whose PNG is missing (tool
    // missing, failed, stopped at its time-out, or what it wrote is no whole PNG of the
    // picture's size: removed), in the order they were queued. A tool runs in a process
    // group of its own, ended with the program: by the destructor, by SIGTERM, SIGINT or
    // SIGHUP received meanwhile, and (the tool itself) when the program dies.
    QStringList Attend();
    int En_Cours() const;

private:
    struct Travail;
    void termine(Travail& t, bool ok);
    void arrete(Travail& t);
    void avance();
    QString programme_;
    int paralleles_;
    std::vector<std::unique_ptr<Travail>> travaux_;
    size_t prochain_ = 0;
    bool dans_avance_ = false;
    bool arret_ = false;
    bool encore_ = false;
    QDeadlineTimer budget_{QDeadlineTimer::Forever};
    bool budget_pris_ = false;
};

// The PNG beside a BMP: same base name.
QString Png_De(const QString& bmp);

} // namespace vantrel
