#include "report/Compression.h"

#include "platform/Pompe.h"
#include "report/Controle_Png.h"
#include "store/Garde.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <atomic>

namespace vantrel {

namespace {

// The process groups of the tools running, for a signal handler to end them: only
// lock-free atomics are safe there.
std::array<std::atomic<pid_t>, 256> groupes;
int compressions_vivantes = 0;
constexpr std::array<int, 3> Signaux = {SIGTERM, SIGINT, SIGHUP};
std::array<struct sigaction, 3> anciens{};

// While a tool is being started its group is not yet in the table: a signal then is held
// (the state takes its number) and handled once the group is in.
constexpr int Libre = 0, Demarrage = -1;
std::atomic<int> demarrage{Libre};

void fin_par_signal(int sig) {
    int attendu = Demarrage;
    if (demarrage.compare_exchange_strong(attendu, sig))
        return;
    for (auto& g : groupes) {
        const pid_t p = g.load();
        if (p > 0)
            ::kill(-p, SIGKILL);
    }
    for (size_t i = 0; i < Signaux.size(); ++i) {
        if (Signaux[i] != sig)
            continue;
        const struct sigaction& a = anciens[i];
        if (a.sa_flags & SA_SIGINFO) {
            if (a.sa_sigaction)
                a.sa_sigaction(sig, nullptr, nullptr);
            return;
        }
        if (a.sa_handler == SIG_IGN)
            return;
        if (a.sa_handler != SIG_DFL) {
            a.sa_handler(sig);
            return;
        }
    }
    // The default action, the program's own end.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void inscrit(pid_t p) {
    for (auto& g : groupes) {
        pid_t libre = 0;
        if (g.compare_exchange_strong(libre, p))
            return;
    }
}

void desinscrit(pid_t p) {
    for (auto& g : groupes) {
        pid_t present = p;
        if (g.compare_exchange_strong(present, 0))
            return;
    }
}

// The width and height a BMP file announces; 0, 0 when unreadable.
std::pair<int, int> Taille_Bmp(const QString& bmp) {
    QFile f(bmp);
    if (!f.open(QIODevice::ReadOnly))
        return {0, 0};
    // A fixed buffer: GCC's bounds check sees the empty QByteArray's one byte otherwise.
    uchar h[26];
    if (f.read(reinterpret_cast<char*>(h), sizeof h) != sizeof h || h[0] != 'B' || h[1] != 'M')
        return {0, 0};
    const qint32 l = qFromLittleEndian<qint32>(h + 18);
    const qint32 t = qFromLittleEndian<qint32>(h + 22);
    return {l > 0 ? l : 0, t < 0 ? -t : t};
}

} // namespace

struct Compression::Travail {
    QString bmp;
    int delai_ms = 0;
    std::unique_ptr<QProcess> p;
    QDeadlineTimer limite;
    bool fini = false;
    bool ok = false;
    qint64 pid = 0;
};

QString Png_De(const QString& bmp) {
    QString png = bmp;
    if (png.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        png.chop(4);
    return png + QStringLiteral(".png");
}

Compression::Compression(int paralleles, QString programme)
    : programme_(std::move(programme)),
      paralleles_(paralleles > 0 ? paralleles : std::max(1, QThread::idealThreadCount())) {
    if (compressions_vivantes++ == 0) {
        struct sigaction a {};
        a.sa_handler = &fin_par_signal;
        sigemptyset(&a.sa_mask);
        for (size_t i = 0; i < Signaux.size(); ++i)
            ::sigaction(Signaux[i], &a, &anciens[i]);
    }
}

Compression::~Compression() {
    arret_ = true;
    for (auto& t : travaux_)
        if (t->p && t->p->state() != QProcess::NotRunning)
            arrete(*t);
    if (--compressions_vivantes == 0)
        for (size_t i = 0; i < Signaux.size(); ++i)
            ::sigaction(Signaux[i], &anciens[i], nullptr);
}

void Compression::arrete(Travail& t) {
    const auto pid = static_cast<pid_t>(t.p->processId());
    // The whole group: a tool that is a script leaves no child of its own behind.
    if (pid > 0)
        ::kill(-pid, SIGKILL);
    t.p->kill();
    t.p->waitForFinished(1000);
    desinscrit(pid);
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
    if (t.p) {
        if (t.p->state() != QProcess::NotRunning)
            arrete(t);
        else
            desinscrit(static_cast<pid_t>(t.pid));
    }
    // A tool that says it worked but left no picture, or a picture no viewer can show, or
    // one of another size, did not work.
    const QString png = Png_De(t.bmp);
    if (ok) {
        const auto [largeur, hauteur] = Taille_Bmp(t.bmp);
        ok = QFile::exists(png) && Fichier_Png_Valide(png, largeur, hauteur);
    }
    t.ok = ok;
    if (!t.ok)
        QFile::remove(png);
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
    const Garde dedans(dans_avance_, true);
    do {
        encore_ = false;
        avance();
    } while (encore_);
}

void Compression::avance() {
    int en_cours = 0;
    for (auto& t : travaux_) {
        if (!t->p || t->fini)
            continue;
        // A zero wait only looks whether the tool has ended.
        if (t->p->state() == QProcess::NotRunning || t->p->waitForFinished(0))
            termine(*t, t->p->exitStatus() == QProcess::NormalExit && t->p->exitCode() == 0);
        else if (t->limite.hasExpired() || budget_.hasExpired())
            termine(*t, false);
        else
            ++en_cours;
    }
    while (en_cours < paralleles_ && prochain_ < travaux_.size()) {
        Travail& t = *travaux_[prochain_++];
        if (programme_.isEmpty() || budget_.hasExpired()) {
            t.fini = true;
            continue;
        }
        if (!budget_pris_) {
            budget_pris_ = true;
            budget_ = QDeadlineTimer(Budget_ms);
        }
        // optipng does not replace a PNG that is already there.
        QFile::remove(Png_De(t.bmp));
        t.p = std::make_unique<QProcess>();
        t.p->setProgram(programme_);
        t.p->setArguments({QStringLiteral("-o1"), QStringLiteral("-q"), t.bmp});
        t.p->setStandardInputFile(QProcess::nullDevice());
        t.p->setStandardOutputFile(QProcess::nullDevice());
        t.p->setStandardErrorFile(QProcess::nullDevice());
        const pid_t parent = ::getpid();
        t.p->setChildProcessModifier([parent] {
            ::setpgid(0, 0);
            // Ended with the program however it ends, even by SIGKILL.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(127);
        });
        t.limite = QDeadlineTimer(std::min(t.delai_ms, Delai_Max_ms));
        // The next picture starts as soon as the window's pump sees this one end.
        QObject::connect(t.p.get(), &QProcess::finished, t.p.get(), [this] { Avance(); });
        demarrage.store(Demarrage);
        t.p->start();
        const bool demarre = t.p->waitForStarted(5000);
        if (demarre) {
            t.pid = t.p->processId();
            inscrit(static_cast<pid_t>(t.pid));
        }
        if (const int sig = demarrage.exchange(Libre); sig > 0)
            fin_par_signal(sig);
        if (!demarre) {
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
