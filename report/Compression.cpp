#include "Compression.h"

#include "Pompe.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace vantrel {

struct Compression::Travail {
    QString bmp;
    int delai_ms = 0;
    std::unique_ptr<QProcess> p;
    QDeadlineTimer limite;
    bool fini = false;
    bool ok = false;
};

QString Png_De(const QString& bmp) {
    QString png = bmp;
    if (png.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        png.chop(4);
    return png + QStringLiteral(".png");
}

Compression::Compression(int paralleles, QString programme)
    : programme_(std::move(programme)),
      paralleles_(paralleles > 0 ? paralleles : std::max(1, QThread::idealThreadCount())) {}

Compression::~Compression() {
    arret_ = true;
    for (auto& t : travaux_)
        if (t->p && t->p->state() != QProcess::NotRunning) {
            t->p->kill();
            t->p->waitForFinished(1000);
        }
}

QString Compression::Programme_Defaut() {
    return QStandardPaths::findExecutable(QStringLiteral("optipng"));
}

void Compression::Ajoute(const QString& bmp, int delai_ms) {
    auto t = std::make_unique<Travail>();
    t->bmp = bmp;
    t->delai_ms = delai_ms;
    travaux_.push_back(std::move(t));
    Avance();
}

int Compression::En_Cours() const {
    int n = 0;
    for (const auto& t : travaux_)
        if (t->p && !t->fini)
            ++n;
    return n;
}

void Compression::termine(Travail& t, bool ok) {
    t.fini = true;
    // A tool that says it worked but left no picture did not work.
    t.ok = ok && QFile::exists(Png_De(t.bmp));
    if (t.p && t.p->state() != QProcess::NotRunning) {
        t.p->kill();
        t.p->waitForFinished(1000);
    }
    if (t.ok && Supprime_Bmp)
        QFile::remove(t.bmp);
}

void Compression::Avance() {
    // A tool that ends during this walk calls again: the walk is done once more instead.
    if (arret_)
        return;
    if (dans_avance_) {
        encore_ = true;
        return;
    }
    dans_avance_ = true;
    do {
        encore_ = false;
        avance();
    } while (encore_);
    dans_avance_ = false;
}

void Compression::avance() {
    int en_cours = 0;
    for (auto& t : travaux_) {
        if (!t->p || t->fini)
            continue;
        // A zero wait only looks whether the tool has ended.
        if (t->p->state() == QProcess::NotRunning || t->p->waitForFinished(0))
            termine(*t, t->p->exitStatus() == QProcess::NormalExit && t->p->exitCode() == 0);
        else if (t->limite.hasExpired())
            termine(*t, false);
        else
            ++en_cours;
    }
    while (en_cours < paralleles_ && prochain_ < travaux_.size()) {
        Travail& t = *travaux_[prochain_++];
        if (programme_.isEmpty()) {
            t.fini = true;
            continue;
        }
        // optipng does not replace a PNG that is already there.
        QFile::remove(Png_De(t.bmp));
        t.p = std::make_unique<QProcess>();
        t.p->setProgram(programme_);
        t.p->setArguments({QStringLiteral("-o1"), QStringLiteral("-q"), t.bmp});
        t.p->setStandardInputFile(QProcess::nullDevice());
        t.p->setStandardOutputFile(QProcess::nullDevice());
        t.p->setStandardErrorFile(QProcess::nullDevice());
        t.limite = QDeadlineTimer(t.delai_ms);
        // The next picture starts as soon as the window's pump sees this one end.
        QObject::connect(t.p.get(), &QProcess::finished, t.p.get(), [this] { Avance(); });
        t.p->start();
        if (!t.p->waitForStarted(5000)) {
            termine(t, false);
            continue;
        }
        ++en_cours;
    }
}

QStringList Compression::Attend() {
    Pompe::Attend(
        [this] {
            Avance();
            return prochain_ == travaux_.size() && En_Cours() == 0;
        },
        std::numeric_limits<int>::max());
    QStringList manquants;
    for (const auto& t : travaux_)
        if (!t->ok)
            manquants << t->bmp;
    return manquants;
}

} // namespace vantrel
