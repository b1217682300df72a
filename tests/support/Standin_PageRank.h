#pragma once
// The toolbar query service on a stand-in, and the arrow and PageRank pictures of the maker's
// web server. The service answers "Rank_1:1:<PageRank>" followed by a line break, and refuses
// (403) a request whose checksum does not match its query, as the real one did. It listens on
// a port of its own: its queries carry addresses as they are ("?", "[", "%" included), which
// the stand-in's HTTP server refuses to parse.
#include "Standin.h"
#include "platform/Hotes.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel::test {

class Standin_PageRank {
public:
    // The PageRank of an address (the query without "info:"); nullopt: an answer without rank
    // (an empty body, as the service gives for unknown pages).
    using Regle = std::function<std::optional<int>(const QByteArray& adresse)>;

    // Registers the toolbar route and the pictures on s. Default rule: every address has a
    // PageRank from 0 to 10 derived from its text.
    explicit Standin_PageRank(Standin& s);
    ~Standin_PageRank();
    Standin_PageRank(const Standin_PageRank&) = delete;
    Standin_PageRank& operator=(const Standin_PageRank&) = delete;

    int port() const; // the toolbar service's

    // Per address (exact text after "info:"); takes precedence over the rule.
    void pagerank(const QByteArray& adresse, std::optional<int> valeur);
    void regle(Regle r);
    // Any other answer on the toolbar path (a fault, a body of its own).
    void reponse(std::optional<Reponse_Script> r);

    // The toolbar requests so far (method, target as sent, path, query, Host, headers).
    std::vector<Vue_Requete> requetes() const;
    void vide_requetes();
    // The query of a toolbar request: the text after "&q=", as sent.
    static QByteArray Requete_Q(const Vue_Requete& v);

    // The row that sends the toolbar host to this stand-in (the connection only: the Host
    // header keeps the default name) and the row for the pictures' server.
    std::vector<Remplacement_Hote> remplacements() const;
    // Appends them to "<dossier>hosts.csv" (other rows kept).
    void ecrit_hosts(const QString& dossier) const;

    // The PageRank the default rule gives an address.
    static int PageRank_Demo(const QByteArray& adresse);
    // The pictures as served (PNG).
    static QByteArray Image_Fleche();
    static QByteArray Image_PageRank(int pagerank);

private:
    struct Etat;
    std::unique_ptr<Etat> e_;
};

} // namespace vantrel::test
