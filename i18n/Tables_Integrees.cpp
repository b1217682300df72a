/*
 * Holds the program's built-in translation tables as constant rows, each with a key, a French, an
 * English and a Spanish text, or a help link. It serves them in three forms: the full bytes of a
 * language file, a list of key and text pairs, and single lookups by key. Every path walks Rangees
 * and then Rangees_Ajoutees in that order, so that order fixes both the line order of the files
 * and which row answers a repeated key. Five language names share the three tables, and unknown
 * names fall back to English. Texts are converted from UTF-8 as they are served, and link rows get
 * their address from the site chosen when the program is built.
 */
#include "i18n/Tables_Integrees.h"

#include "i18n/Liens.h"
#include "store/Texte.h"

#include <array>
#include <optional>

namespace vantrel {

namespace {

// One line of the built-in files. A null key marks a line written as it stands (header rules,
// fillers) in the tables whose text is not null; a null text leaves the row out of that table.
struct Rangee_Integree {
    // Written before the tab in the files and compared by the lookups. Keys need not be unique:
    // "day" has two rows, and which one answers depends on the caller (see Texte_Integre and
    // Contenu_Table).
    const char* cle;
    // The three texts feed the tables Francais, Anglais and Espagnol, and texte picks one of them.
    // The italiano and deutsch files have no texts of their own: Fichiers_Integres maps them onto
    // the English one.
    const char* francais;
    const char* anglais;
    const char* espagnol;
    // When not Lien::Aucun, the row's value in every table is the address from Adresse_Lien, and
    // its three texts are never read. This is why the Copyrigth, help and FAQurl rows can leave
    // all their texts null and still appear in each file.
    Lien lien;
};

// Texts in UTF-8, turned into Windows-1252 when a file is built. A backslash-n pair is kept as
// the two characters: the lookup makes it a line break.
constexpr Rangee_Integree Rangees[] = {
    {"disable psw", "Désactiver la personnalisation \"pws=0\"", "Disable customization \"pws=0\"",
     "Desactivar la personalización \"pws=0\"", Lien::Aucun},
    {"uncheck IE", "Désactivez Internet Explorer : Proxy avec IE en test",
     "Disable Internet Explorer: IE Proxy are in test phase",
     "Desactive Internet Explorer: el proxy con IE está en fase de prueba", Lien::Aucun},
    {"actual", "actuel", "current", "actual", Lien::Aucun},
    {"previous", "précedant", "previous", "anterior", Lien::Aucun},
    {"helplegend", "légende / aide", "legend / help", "leyenda / ayuda", Lien::Aucun},
    {"MAJ", "Mise à  jour", "Update", "Actualizar", Lien::Aucun},
    {"advice", "conseillé", "advice", "recomendado", Lien::Aucun},
    {"slow search",
     "Mode de recherche lente : vérifie 10 positions à la fois (utile en cas de discontuité "
     "d'utilisation de Vantrel ou pour avoir une précision maximale)",
     "slow search : check by 10 (usefull if you don't use Vantrel daily or for maximum accurracy)",
     "Modo de búsqueda lenta: comprueba 10 posiciones a la vez (útil si no usa Vantrel a diario o "
     "para obtener la máxima precisión)",
     Lien::Aucun},
    {"second", "seconde", "second", "second", Lien::Aucun},
    {"use IE", "Utiliser Internet Explorer pour effectuer la recherche (plus lent)",
     "Use Internet Explorer to perform the search (slower)",
     "Use Internet Explorer to perform the search (slower)", Lien::Aucun},
    {"igoogle", "Compte iGoogle / Google  Analytics", "iGoogle / Google  Analytics account",
     "iGoogle / Google  Analytics account", Lien::Aucun},
    {"activate anal", "Activer Analytics ", "Activate Analytics ", "Activate Analytics ",
     Lien::Aucun},
    {"password", "Mot de passe", "Password", "Password", Lien::Aucun},
    {"MAJ31", "Mise à  jour des 31 derniers jours", "Update last 31 days", "Update last 31 days",
     Lien::Aucun},
    {"MAJ7", "Mise à  jour des 7 derniers jours", "Update last 7 days", "Update last 7 days",
     Lien::Aucun},
    {"eraseanal", "Efface toutes les données", "Erase all datas", "Erase all datas", Lien::Aucun},
    {"explain anal",
     "Fonctionnalitée supplémentaire : Google Analytics\\nVantrel peut afficher le nombre de "
     "visiteurs issue de tous les moteurs de recherches\\nIl récupere les informations envoyé par "
     "l' API de Google Analytics",
     "Google Analytics : \\nVantrel could show the number of your visitor from all search engine "
     "recherches\\ndatas comme from Google Analytics API",
     "Google Analytics : \\nVantrel could show the number of your visitor from all search engine "
     "recherches\\ndatas comme from Google Analytics API",
     Lien::Aucun},
    {"hour", "heure", "hour", "hour", Lien::Aucun},
    {"it was", "il y a", " ", " ", Lien::Aucun},
    {"minut", "minute", "minut", "minut", Lien::Aucun},
    {"Advanced configurations", "Configuration Avancée", "Advanced configurations",
     "Configuración avanzada", Lien::Aucun},
    {"months", "mois", "month", "meses", Lien::Aucun},
    {"days", "jours", "days", "días", Lien::Aucun},
    {"month", "mois", "month", "mes", Lien::Aucun},
    {"day", "jour", "day", "día", Lien::Aucun},
    {"year", "an", "year", "año", Lien::Aucun},
    {"day", nullptr, "day", nullptr, Lien::Aucun},
    {"daily", "Quotidien", "daily", "Diario", Lien::Aucun},
    {"Color", "Coloriser les résultats", "Colorize results", "Colorear los resultados",
     Lien::Aucun},
    {"close", "Fermer Vantrel après la recherche", "Close Vantrel after the search",
     "Cerrar Vantrel después de la búsqueda", Lien::Aucun},
    {"auto report", "Créer automatiquement les rapports après les recherches",
     "Autimaticly create search reports",
     "Crear automáticamente los informes después de las búsquedas", Lien::Aucun},
    {"Masque", "Masquer les mots clés sur les graphiques", "Hide keywords in the graphs",
     "Ocultar las palabras clave en los gráficos", Lien::Aucun},
    {"Erase all", "Effacer toutes les positions du jour", "Erase all the positions of the day.",
     "Borrar todas las posiciones del día", Lien::Aucun},
    {"other research today", "Permet d'effectuer d'autres recherches aujourd'hui.",
     "Allow to perform other research today.", "Permite realizar otras búsquedas hoy.",
     Lien::Aucun},
    {"Clean history", "Nettoyer et optimiser la base de données",
     "Clean and optimize the history of the positions.", "Limpiar y optimizar la base de datos",
     Lien::Aucun},
    {"decrease the size",
     "Pour diminuer la taille des sauvegardes et accélérer le fonctionnement de Vantrel.",
     "decrease the size of the saving files and to accelerate the operation of Vantrel.",
     "Para reducir el tamaño de las copias de seguridad y acelerar el funcionamiento de Vantrel.",
     Lien::Aucun},
    {"Keywords positions", "Configuration des mots Clés", "Keywords positions",
     "Configuración de las palabras clave", Lien::Aucun},
    {"see PageRanks", "Cliquez pour voir les PageRanks", "Click to see PageRanks.",
     "Haga clic para ver los PageRanks", Lien::Aucun},
    {"Delay beetween", "Délais d'attente de recherches entre 2 mots clés (en secondes)",
     "Delay beetween two searchs (in seconds)",
     "Tiempo de espera entre las búsquedas de 2 palabras clave (en segundos)", Lien::Aucun},
    {"Maximum number", "Nombre maximum de recherches (configuration globale)",
     "Maximum number of searchs (global configuration)",
     "Número máximo de búsquedas (configuración global)", Lien::Aucun},
    {"Best", "Meilleur", "Best", "Mejor", Lien::Aucun},
    {"load data", "Chargement des données de positionnement", "Loading ranking datas",
     "Carga de los datos de posicionamiento", Lien::Aucun},
    {"show", "Initialisation de l'affichage ", "Start Display ", "Inicialización de la pantalla ",
     Lien::Aucun},
    {"Average", "Moyenne", "Average", "Media", Lien::Aucun},
    {"Results", "Résultats", "Results", "Resultados", Lien::Aucun},
    {nullptr, " ", nullptr, nullptr, Lien::Aucun},
    {nullptr, nullptr, "", nullptr, Lien::Aucun},
    {"Copyrigth", nullptr, nullptr, nullptr, Lien::Copyright},
    {"help", nullptr, nullptr, nullptr, Lien::Aide},
    {"FAQurl", nullptr, nullptr, nullptr, Lien::Faq},
    {"See statistics", "Voir les statistiques : globales / par mots clés",
     "See statistics : global / by keyword", "Ver las estadísticas: globales / por palabra clave",
     Lien::Aucun},
    {"Adjust the maximal", "Réajuster le nombre de recherches maximales et relancer",
     "Adjust the maximal search nomber and search again",
     "Ajuste el número máximo de búsquedas y vuelva a lanzarlas", Lien::Aucun},
    {"Datas processing", "Traitement en cours", "Datas processing", "Procesamiento en curso",
     Lien::Aucun},
    {"positions found", "Toutes les positions du jour ont été trouvées", "all positions found",
     "Se han encontrado todas las posiciones del día", Lien::Aucun},
    {"Keyword", "Mots clés", "Keyword", "Palabras clave", Lien::Aucun},
    {"Statitic type", "Type de statitiques ", "Statitic type", "Tipo de estadísticas ",
     Lien::Aucun},
    {"Search", "Cherche", "Search", "Buscar", Lien::Aucun},
    {"Report", "Rapport", "Report", "Informe", Lien::Aucun},
    {"Statistic", "Statistiques des positionnements", "Rankings statistics",
     "Estadísticas de posicionamiento", Lien::Aucun},
    {"Improvement suggestions", "Proposer vos améliorations", "Improvement suggestions",
     "Proponer mejoras", Lien::Aucun},
    {"Keywords", "Mots clés", "Keywords", "Palabras clave", Lien::Aucun},
    {"Search on", "Cherche dans les premiers", "Search on the top", "Buscar en los primeros",
     Lien::Aucun},
    {"Last value", "Last value", "Last value", "Último valor", Lien::Aucun},
    {"Auto adjust", "Auto adjust", "Auto adjust", "Ajuste automático", Lien::Aucun},
    {"Cancel", "Annuler", "Cancel", "Cancelar", Lien::Aucun},
    {"Save", "Sauver", "Save", "Guardar", Lien::Aucun},
    {"Restore", "Restaurer les copies de sauvegarde", "Restore old Vantrel saved datas",
     "Restaurar las copias de seguridad", Lien::Aucun},
    {"Open browser", "Ouvrir dans mon navigateur", "Open in my browser", "Abrir en mi navegador",
     Lien::Aucun},
    {"from", "Du", "from", "Del", Lien::Aucun},
    {"to", "au", "to", "al", Lien::Aucun},
    {nullptr, nullptr, "", nullptr, Lien::Aucun},
    {"positions sum", "Somme des positions", "positions sum", "Suma de las posiciones",
     Lien::Aucun},
    {"average positions", "Moyenne des positions", "average positions", "Media de las posiciones",
     Lien::Aucun},
    {"evolution sum", "Somme des évolutions", "evolution sum", "Suma de las evoluciones",
     Lien::Aucun},
    {"average evolution", "Moyenne des évolutions", "average evolution", "Media de las evoluciones",
     Lien::Aucun},
    {"relative average", "Moyenne relative des évolutions", "relative average of evolution",
     "Media relativa de las evoluciones", Lien::Aucun},
    {"try again", "Erreur! réessayer dans quelques heures", "Error, try again in fews hours.",
     "¡Error! Vuelva a intentarlo dentro de unas horas", Lien::Aucun},
    {"search not completed", "Recherche non terminée", "search not completed",
     "Búsqueda no terminada", Lien::Aucun},
    {"Automatic mode",
     "Mode automatique : Étend et relance automatiquement les recherches jusqu'au nombre maximum "
     "configuré",
     "Automatic mode : expand and relaunch automatically the number of searches",
     "Modo automático: amplía y relanza automáticamente las búsquedas hasta el número máximo "
     "configurado",
     Lien::Aucun},
    {"Windows start-up", "Au démmarage de Windows : lance Vantrel et met à jour les positions ",
     "At Windows start-up : start Vantrel and update positions",
     "Al iniciar Windows: abre Vantrel y actualiza las posiciones", Lien::Aucun},
    {"Configure and save", "Configurer et sauver tous les intervalles de recherches",
     "Configure and save all interval searches",
     "Configurar y guardar todos los intervalos de búsqueda", Lien::Aucun},
    {"decrease queries",
     "Permet de diminuer le nombre de recherches à effectuer  |  le mode automatique exécute cette "
     "action",
     "decrease the number of search queries | The automatic mode perform this action",
     "Permite reducir el número de búsquedas por realizar  |  el modo automático realiza esta "
     "acción",
     Lien::Aucun},
    {"Erase doubloons", "Effacer les mots clés en double", "Erase all keywords doubloons",
     "Borrar las palabras clave duplicadas", Lien::Aucun},
    {"Organise all keywords", "Trier les mots clés par ordre alphabétique",
     "Organise all keywords by alphabetic order;", "Ordenar las palabras clave alfabéticamente",
     Lien::Aucun},
    {"Export images", "Export images", "Export images", "Exportar imágenes", Lien::Aucun},
    {"interval", "Intervalle", "interval", "Intervalo", Lien::Aucun},
    {"replacelast saved",
     "Cela remplacera les données actuelles de Vantrel\\npar les dernières données "
     "sauvegardées.\\n\\nVantrel se fermera automatiquement pour effectuer cette "
     "opération.\\n\\nVoulez vous effectuer cette opération ?",
     "This action will replace actual data of Vantrel\\nby the last saved datas\\n\\nVantrel will "
     "be automaticly close to perform this task\\n\\nDo you want to perform this task ?",
     "Esto reemplazará los datos actuales de Vantrel\\npor los últimos datos "
     "guardados.\\n\\nVantrel se cerrará automáticamente para realizar esta operación.\\n\\n¿Desea "
     "realizar esta operación?",
     Lien::Aucun},
    {"Data remain order", "Les données resteront classées dans cette ordre\\n\\nConfirmer ?",
     "Data will remain in this order\\n\\nConfirm ?",
     "Los datos quedarán clasificados en este orden\\n\\n¿Confirmar?", Lien::Aucun},
    {"Finish", "Terminé", "Finish", "Terminado", Lien::Aucun},
    {"Searches terminated", "Recherches terminées", "Searches terminated ", "Búsquedas terminadas",
     Lien::Aucun},
    {"global terminated", "Recherche globale terminée", "global searches terminated",
     "Búsqueda global terminada", Lien::Aucun},
    {"Search stopped", "Recherche arrêtée", "Search stopped", "Búsqueda detenida", Lien::Aucun},
    {"Searches terminated error", "Erreur: recherche terminée !", "Searches terminated : error",
     "Error: ¡búsqueda terminada!", Lien::Aucun},
    {"Creating graphics", "Génération des graphiques", "Creating graphics",
     "Generación de los gráficos", Lien::Aucun},
    {"Data processing", "Traitement des données", "Data processing", "Procesamiento de los datos",
     Lien::Aucun},
    {"keyword found", "mot clé trouvé", "keyword found", "palabra clave encontrada", Lien::Aucun},
    {"keyword found deleted", "mot clé trouvé et supprimé", " keyword found and deleted",
     "palabra clave encontrada y eliminada", Lien::Aucun},
    {"keywords found deleted", "mots clés trouvés et supprimés", "keywords found and deleted",
     "palabras clave encontradas y eliminadas", Lien::Aucun},
    {"mise a jour 45", "45", "45", "45", Lien::Aucun},
    {"langue pay", "Territoire (+langue) de la recherche", "country (+langage) or the query",
     "Territorio (+idioma) de la búsqueda", Lien::Aucun},
    {"this compressor",
     "Ce compresseur d'images est utile pour diminuer le temps de chargement d'un site web",
     "This images compressor help decreasing loading time of a website",
     "Este compresor de imágenes sirve para reducir el tiempo de carga de un sitio web",
     Lien::Aucun},
    {"download time",
     "   Le temps de téléchargement a un impact significatif sur l'expérience utilisateur et les "
     "performances d'un site (inscriptions, achats, taux de rebond, fidélité, etc.).\\n   le "
     "format PNG est un format de compression dit 'sans perte', la qualité de vos images restera "
     "strictement la même.",
     " The loading time have a significant impact in users experiences and siteweb performances "
     "(inscriptions, buys, rebound rate , fidelity, etc.).",
     "   El tiempo de descarga tiene un impacto significativo en la experiencia del usuario y en "
     "el rendimiento de un sitio (registros, compras, tasa de rebote, fidelidad, etc.).\\n   El "
     "formato PNG es un formato de compresión llamado 'sin pérdida': la calidad de sus imágenes "
     "seguirá siendo exactamente la misma.",
     Lien::Aucun},
    {"compress", "Compresser la sélection d'images", "compress",
     "Comprimir la selección de imágenes", Lien::Aucun},
    {"load", "Charger les images à partir d'un répertoire", "load images from a directory",
     "Cargar las imágenes desde una carpeta", Lien::Aucun},
    {"erase", "Supprimer la sélection d'images", "erase selection",
     "Eliminar la selección de imágenes", Lien::Aucun},
    {"directory", "Ouvrir le répertoire d'images compressées", "views compressed images",
     "Abrir la carpeta de imágenes comprimidas", Lien::Aucun},
    {"load img url", "Charger les images à partir de cette URL", "Load all images from this URL",
     "Cargar las imágenes desde esta URL", Lien::Aucun},
    {"drop images", "Déposez les images à convertir", "Drop images to compress",
     "Suelte aquí las imágenes que desea comprimir", Lien::Aucun},
    {"File", "Images", "File", "Imágenes", Lien::Aucun},
    {"Size", "      Tailles originales", "      Size", "      Tamaños originales", Lien::Aucun},
    {"Compress", "    Tailles compressées", "    Compress", "    Tamaños comprimidos", Lien::Aucun},
    {"notconnected", "déconnecté de", "not connected on", "desconectado de", Lien::Aucun},
    {"ready", "prêt", "ready", "listo", Lien::Aucun},
    {"Saved", "Gains", "Saved", "Ahorro", Lien::Aucun},
    {"Tool", "Outil", "Tool", "Herramienta", Lien::Aucun},
    {"shutdown launch", "Execute à la fermeture", "launch at closure", "Ejecutar al cerrar",
     Lien::Aucun},
    {"choix navig", "Utiliser le navigateur interne pour ouvrir les liens ",
     "Use internal navigator to open links", "Usar el navegador interno para abrir los enlaces ",
     Lien::Aucun},
    {"Panel_eff_url", "Effacer les positions du jour", "Erase today's positions",
     "Borrar las posiciones del día", Lien::Aucun},
    {"logout", "Déconnecter", "Logout", "Desconectar", Lien::Aucun},
    {"Login", "Connecter", "Login", "Conectar", Lien::Aucun},
    {"IE log Google", "Internet Explorer est connecté à Google",
     "Internet Explorer logo out from Google", "Internet Explorer está conectado a Google",
     Lien::Aucun},
    {"update version", "Téléchargement de la nouvelle version...", "Downloading the new version...",
     "Descargando la nueva versión...", Lien::Aucun},
    {nullptr, " ", nullptr, nullptr, Lien::Aucun},
};

// Texts of the window that the rows above do not cover, appended after them so that those rows
// stay as they are. A language file that lacks one of these keys takes its text from the
// built-in table of the same name (Texte_Ajoute).
constexpr Rangee_Integree Rangees_Ajoutees[] = {
    // Main window.
    {"Configuration", "Configuration", "Configuration", "Configuración", Lien::Aucun},
    {"Site", "Site", "Site", "Sitio", Lien::Aucun},
    {"Start search", "Recherche", "Search", "Buscar", Lien::Aucun},
    {"unique visitors", "visiteurs uniques", "unique visitors", "visitantes únicos", Lien::Aucun},
    {"version", "version", "version", "versión", Lien::Aucun},
    {"no browser",
     "Le navigateur intégré n'est pas encore disponible : les liens s'ouvrent dans votre "
     "navigateur.",
     "The built-in browser is not available yet: links open in your usual browser.",
     "El navegador integrado aún no está disponible: los enlaces se abren en su navegador "
     "habitual.",
     Lien::Aucun},
    {"nothing to search", "Rien à rechercher : aucun site ou aucun mot clé",
     "Nothing to search: no site or no keyword",
     "Nada que buscar: ningún sitio o ninguna palabra clave", Lien::Aucun},
    {"cannot open link", "Impossible d'ouvrir le lien :", "Cannot open the link:",
     "No se puede abrir el enlace:", Lien::Aucun},
    // Help picture window.
    {"help picture", "Exemple : numéro de profil Analytics", "Example: Analytics profile number",
     "Ejemplo: número de perfil de Analytics", Lien::Aucun},
    {"profile number",
     "Le numéro de profil est le nombre qui suit \"id=\" dans l'adresse des rapports de votre "
     "compte Analytics.",
     "The profile number is the number that follows \"id=\" in the address of your Analytics "
     "account's reports.",
     "El número de perfil es el número que sigue a \"id=\" en la dirección de los informes de su "
     "cuenta de Analytics.",
     Lien::Aucun},
    // Sites and keywords page.
    {"Example", "Exemple", "Example", "Ejemplo", Lien::Aucun},
    {"example address", "www.exemple.fr", "www.example.com", "www.ejemplo.es", Lien::Aucun},
    {"Id Analytics", "Id Analytics", "Analytics Id", "Id de Analytics", Lien::Aucun},
    {"unsaved changes", "Modifications non enregistrées : elles seront perdues à la fermeture",
     "Unsaved changes: they will be lost when Vantrel closes",
     "Cambios sin guardar: se perderán al cerrar Vantrel", Lien::Aucun},
    {"address first", "Saisissez d'abord l'adresse du site, puis ses mots clés.",
     "Enter the site's address first, then its keywords.",
     "Introduzca primero la dirección del sitio y después sus palabras clave.", Lien::Aucun},
    {"erase day site", "Effacer les %1 positions enregistrées aujourd'hui pour ce site ?",
     "Erase the %1 positions recorded today for this site?",
     "¿Borrar las %1 posiciones registradas hoy para este sitio?", Lien::Aucun},
    {"erase day all", "Effacer les %1 positions enregistrées aujourd'hui pour tous les sites ?",
     "Erase the %1 positions recorded today for all sites?",
     "¿Borrar las %1 posiciones registradas hoy para todos los sitios?", Lien::Aucun},
    // Advanced settings page.
    {"Language", "Langue / Language", "Language", "Idioma / Language", Lien::Aucun},
    {"History group", "Historique des positions", "Position history", "Historial de posiciones",
     Lien::Aucun},
    {"Search group", "Recherche", "Search", "Búsqueda", Lien::Aucun},
    {"Display group", "Affichage et démarrage", "Display and start-up", "Visualización e inicio",
     Lien::Aucun},
    {"E-mail", "E-mail", "E-mail", "Correo electrónico", Lien::Aucun},
    {"auto anal", "Mise à jour automatique après les recherches",
     "Automatic update after the searches", "Actualización automática después de las búsquedas",
     Lien::Aucun},
    {"Proxy", "Proxy", "Proxy", "Proxy", Lien::Aucun},
    {"use proxies", "Utiliser les proxys de la liste", "Use the proxies of the list",
     "Usar los proxys de la lista", Lien::Aucun},
    {"proxy format", "hote port [utilisateur [mot de passe]]", "host port [user [password]]",
     "host puerto [usuario [contraseña]]", Lien::Aucun},
    {"proxy example", "Exemple : 192.168.0.10 8080 utilisateur motdepasse",
     "Example: 192.168.0.10 8080 user password", "Ejemplo: 192.168.0.10 8080 usuario contraseña",
     Lien::Aucun},
    {"Save configuration", "Enregistrer la configuration", "Save the configuration",
     "Guardar la configuración", Lien::Aucun},
    {"search in progress", "Une recherche est en cours", "A search is in progress",
     "Hay una búsqueda en curso", Lien::Aucun},
    {"clean refused", "Nettoyage annulé : %1 est absent ou illisible",
     "Clean-up cancelled: %1 is missing or unreadable",
     "Limpieza cancelada: %1 falta o no se puede leer", Lien::Aucun},
    // Statistics page.
    {"Position", "Position", "Position", "Posición", Lien::Aucun},
    {"Evolution", "Evolution", "Evolution", "Evolución", Lien::Aucun},
    {"Competitors", "Concurrents", "Competitors", "Competidores", Lien::Aucun},
    {"Details", "Details", "Details", "Detalles", Lien::Aucun},
    {"no search today", "Aucune recherche aujourd'hui pour ce mot clé",
     "No search today for this keyword", "Ninguna búsqueda hoy para esta palabra clave",
     Lien::Aucun},
    {"unreadable dates", "%1 ligne(s) de l'historique sans date lisible ignorée(s)",
     "%1 history row(s) without a readable date skipped",
     "%1 fila(s) del historial sin fecha legible omitida(s)", Lien::Aucun},
    // Search runs.
    {"too many searches",
     "Vous avez effectué trop de recherches dans un temps trop court :\\n - Réessayez dans "
     "quelques heures.\\n - Augmentez le délais entre deux recherches (onglet configuration)",
     "You made too many searches in too short a time:\\n - Try again in a few hours.\\n - "
     "Increase the delay between two searches (configuration tab)",
     "Ha realizado demasiadas búsquedas en muy poco tiempo:\\n - Vuelva a intentarlo dentro de "
     "unas horas.\\n - Aumente el tiempo de espera entre dos búsquedas (pestaña configuración)",
     Lien::Aucun},
    {"search errors",
     "Recherche terminée avec des erreurs : %1 mots clés n'ont pas pu être recherchés",
     "Search completed with errors: %1 keywords could not be searched",
     "Búsqueda terminada con errores: no se pudieron buscar %1 palabras clave", Lien::Aucun},
    {"search summary", "%1 sites, %2 mots clés recherchés, %3 trouvés",
     "%1 sites, %2 keywords searched, %3 found",
     "%1 sitios, %2 palabras clave buscadas, %3 encontradas", Lien::Aucun},
    {"save failed",
     "Enregistrement impossible : %1\\nLes positions restent en mémoire et seront "
     "enregistrées à la prochaine sauvegarde.",
     "Could not save: %1\\nThe positions stay in memory and will be written at the next save.",
     "No se pudo guardar: %1\\nLas posiciones quedan en memoria y se guardarán en el próximo "
     "guardado.",
     Lien::Aucun},
    {"folder in use", "Un autre Vantrel utilise ce dossier", "another Vantrel is using this folder",
     "Otro Vantrel está usando esta carpeta", Lien::Aucun},
    // News panel.
    {"news sound on", "Son des nouvelles activé (cliquer pour le couper)",
     "News sound on (click to turn it off)", "Sonido de noticias activado (clic para apagarlo)",
     Lien::Aucun},
    {"news sound off", "Son des nouvelles coupé (cliquer pour l'activer)",
     "News sound off (click to turn it on)", "Sonido de noticias apagado (clic para activarlo)",
     Lien::Aucun},
    // Unattended runs and the close.
    {"autostart failed", "Le démarrage automatique n'a pas pu être enregistré : %1",
     "The start-up entry could not be written: %1", "No se pudo guardar el inicio automático: %1",
     Lien::Aucun},
    {"command failed", "La commande n'a pas pu être lancée : %1\\n%2",
     "The command could not be started: %1\\n%2", "No se pudo iniciar el comando: %1\\n%2",
     Lien::Aucun},
    // Web analytics.
    {"analytics cancel", "Annule", "Cancel", "Cancelar", Lien::Aucun},
    {"visits not saved",
     "Les visites n'ont pas pu être enregistrées (elles restent affichées) : %1",
     "The visits could not be saved (they stay on screen): %1",
     "No se pudieron guardar las visitas (siguen en pantalla): %1", Lien::Aucun},
    // Position report.
    {"make report", "Créer un rapport de positionnement", "Make a position report",
     "Crear un informe de posiciones", Lien::Aucun},
    {"report making", "Création du rapport", "Making the report", "Creando el informe",
     Lien::Aucun},
    {"report made", "Rapport crée", "Report made", "Informe creado", Lien::Aucun},
    {"report failed", "Le rapport n'a pas pu être écrit :", "The report could not be written:",
     "No se pudo escribir el informe:", Lien::Aucun},
    // Self-update.
    {"update search", "Recherche de nouvelle version", "Looking for a new version",
     "Buscando una nueva versión", Lien::Aucun},
    {"update download", " Télechargement de la nouvelle version en cours",
     " Downloading the new version", " Descargando la nueva versión", Lien::Aucun},
    {"update install", " Enregistrement en cours", " Installing the new version",
     " Instalando la nueva versión", Lien::Aucun},
    {"update available", "La version %1 de Vantrel est disponible : cliquez ici pour la découvrir",
     "Vantrel build %1 is available: click here to read about it",
     "La versión %1 de Vantrel está disponible: haga clic aquí para conocerla", Lien::Aucun},
    // Results source (advanced page).
    {"Results source", "Source des résultats", "Results source", "Origen de los resultados",
     Lien::Aucun},
    {"results from", "Résultats lus sur", "Results read from", "Resultados leídos de", Lien::Aucun},
    {"google pages", "Pages de Google", "Google pages", "Páginas de Google", Lien::Aucun},
    {"results api", "API de résultats", "Results API", "API de resultados", Lien::Aucun},
    {"api provider", "Fournisseur", "Provider", "Proveedor", Lien::Aucun},
    {"api key", "Clé d'API", "API key", "Clave de API", Lien::Aucun},
    {"api in flight", "Mots clés cherchés à la fois", "Keywords searched at once",
     "Palabras clave buscadas a la vez", Lien::Aucun},
    {"results source note",
     "Google ne sert plus ses pages de résultats aux programmes : avec une API de résultats "
     "(clé de votre compte chez le fournisseur), les positions restent exactes. Autres "
     "fournisseurs : fichier api.csv.",
     "Google no longer serves its result pages to programs: with a results API (the key of "
     "your account with the provider), positions stay right. Other providers: file api.csv.",
     "Google ya no sirve sus páginas de resultados a los programas: con una API de resultados "
     "(la clave de su cuenta con el proveedor), las posiciones siguen siendo exactas. Otros "
     "proveedores: archivo api.csv.",
     Lien::Aucun},
    // Questions before an erase.
    {"erase visits",
     "Effacer les %1 nombres de visites enregistrés dans l'historique des positions ?",
     "Erase the %1 visit counts recorded in the position history?",
     "¿Borrar los %1 números de visitas registrados en el historial de posiciones?", Lien::Aucun},
    {"erase doubloons question", "Effacer les %1 mots clés en double ?",
     "Erase the %1 duplicate keywords?", "¿Borrar las %1 palabras clave duplicadas?", Lien::Aucun},
    {"clean question",
     "Le nettoyage efface les mots clés des sites supprimés, les positions des mots clés "
     "supprimés, les positions de plus de trois ans et les recherches échouées des jours passés "
     "(une copie des fichiers est faite d'abord dans \"save\").\\n\\nNettoyer maintenant ?",
     "The clean-up erases the keywords of removed sites, the positions of removed keywords, the "
     "positions older than three years and the failed searches of past days (the files are "
     "first copied into \"save\").\\n\\nClean up now?",
     "La limpieza borra las palabras clave de los sitios eliminados, las posiciones de las "
     "palabras clave eliminadas, las posiciones de más de tres años y las búsquedas fallidas de "
     "días pasados (antes se copian los archivos en \"save\").\\n\\n¿Limpiar ahora?",
     Lien::Aucun},
    // Unattended runs, the tray and the close, in the interface language.
    {"countdown second", "Mise à jour dans %1 seconde", "Update in %1 second",
     "Actualización en %1 segundo", Lien::Aucun},
    {"countdown seconds", "Mise à jour dans %1 secondes", "Update in %1 seconds",
     "Actualización en %1 segundos", Lien::Aucun},
    {"update running", "mise à jours en cours", "update in progress", "actualización en curso",
     Lien::Aucun},
    {"test connection", "test connection %1/%2", "connection test %1/%2",
     "prueba de conexión %1/%2", Lien::Aucun},
    {"search running", "recherche en cours", "search in progress", "búsqueda en curso",
     Lien::Aucun},
    {"command countdown", "La commande :\\n%1\\nva être executé dans %2 s",
     "The command:\\n%1\\nwill start in %2 s", "El comando:\\n%1\\nse ejecutará en %2 s",
     Lien::Aucun},
    {"close refused", "interdit de fermer ", "Closing is not allowed now ",
     "No se puede cerrar ahora ", Lien::Aucun},
    {"closing", "Enregistrement et fermeture en cours", "Saving and closing",
     "Guardando y cerrando", Lien::Aucun},
    {"tray show", "Affiche", "Show", "Mostrar", Lien::Aucun},
    {"tray hide", "Masque", "Hide", "Ocultar", Lien::Aucun},
    {"tray close", "Ferme", "Close", "Cerrar", Lien::Aucun},
    // How a run ended.
    {"search summary errors", "%1 sites, %2 recherchés, %3 trouvés, %4 en échec",
     "%1 sites, %2 searched, %3 found, %4 failed",
     "%1 sitios, %2 buscadas, %3 encontradas, %4 fallidas", Lien::Aucun},
    {"search summary site", "%1 mots clés recherchés, %2 trouvés", "%1 keywords searched, %2 found",
     "%1 palabras clave buscadas, %2 encontradas", Lien::Aucun},
    {"search summary site errors", "%1 mots clés recherchés, %2 trouvés, %3 en échec",
     "%1 keywords searched, %2 found, %3 failed",
     "%1 palabras clave buscadas, %2 encontradas, %3 fallidas", Lien::Aucun},
    {"search all failed", "Aucune page de résultats n'a pu être lue (%1 échecs) : %2",
     "No result page could be read (%1 failures): %2",
     "No se pudo leer ninguna página de resultados (%1 fallos): %2", Lien::Aucun},
    {"fetch timeout", "le serveur n'a pas répondu à temps", "the server did not answer in time",
     "el servidor no respondió a tiempo", Lien::Aucun},
    {"fetch refused", "le serveur a refusé la connexion", "the server refused the connection",
     "el servidor rechazó la conexión", Lien::Aucun},
    {"fetch unreachable", "le serveur est injoignable (réseau ou nom)",
     "the server cannot be reached (network or name)",
     "no se puede contactar con el servidor (red o nombre)", Lien::Aucun},
    {"fetch blocked", "accès bloqué par le serveur (HTTP %1)", "blocked by the server (HTTP %1)",
     "acceso bloqueado por el servidor (HTTP %1)", Lien::Aucun},
    {"fetch http", "le serveur a répondu HTTP %1", "the server answered HTTP %1",
     "el servidor respondió HTTP %1", Lien::Aucun},
    {"fetch not results", "la réponse n'était pas une page de résultats",
     "the answer was not a result page", "la respuesta no era una página de resultados",
     Lien::Aucun},
    {"fetch proxies", "aucun proxy de la liste n'a répondu", "no proxy of the list answered",
     "ningún proxy de la lista respondió", Lien::Aucun},
    {"fetch failed", "la page n'a pas pu être chargée : %1", "the page could not be fetched: %1",
     "no se pudo cargar la página: %1", Lien::Aucun},
    // First start and reports without a site.
    {"no site yet",
     "Aucun site pour l'instant : ajoutez votre site et ses mots clés dans l'onglet %1.",
     "No site yet: add your site and its keywords in the %1 tab.",
     "Todavía no hay ningún sitio: añada su sitio y sus palabras clave en la pestaña %1.",
     Lien::Aucun},
    {"report no site",
     "Aucun site à mettre dans un rapport : ajoutez d'abord un site dans l'onglet Configuration.",
     "No site to report on: first add a site in the Configuration tab.",
     "Ningún sitio para el informe: añada primero un sitio en la pestaña Configuración.",
     Lien::Aucun},
    {"cannot open report", "Impossible d'ouvrir le rapport. Il se trouve ici :",
     "The report cannot be opened. It is here:", "No se puede abrir el informe. Está aquí:",
     Lien::Aucun},
    {"sign in failed", "connexion impossible, formulaire introuvable",
     "sign-in failed, no sign-in form", "conexión imposible, formulario no encontrado",
     Lien::Aucun},
    {"link refused",
     "Lien refusé (seules les adresses http, https et du dossier des rapports "
     "s'ouvrent) :",
     "Link refused (only http, https and report folder addresses open):",
     "Enlace rechazado (solo se abren direcciones http, https y de la carpeta de informes):",
     Lien::Aucun},
    {"open in my browser", "Ouvre dans mon navigateur", "Open in my browser",
     "Abrir en mi navegador", Lien::Aucun},
    // Graph cards.
    {"visits axis", "visites", "visits", "visitas", Lien::Aucun},
    // The clean-up's question: what it erases, counted.
    {"clean count",
     "Lignes effacées : %1 mots clés de sites supprimés, %2 positions de mots clés supprimés, "
     "%3 positions de plus de trois ans, %4 recherches échouées (%5 en tout).",
     "Rows erased: %1 keywords of removed sites, %2 positions of removed keywords, %3 positions "
     "older than three years, %4 failed searches (%5 in all).",
     "Filas borradas: %1 palabras clave de sitios eliminados, %2 posiciones de palabras clave "
     "eliminadas, %3 posiciones de más de tres años, %4 búsquedas fallidas (%5 en total).",
     Lien::Aucun},
};

// Top rule of each file's header. Like every header line, it goes through ansi before it is
// written.
constexpr const char* Regle_Titre =
    "====================  traduction =========================================";
// Plain rule closing the header in each of the three tables.
constexpr const char* Regle =
    "===========================================================================";
// French explanation of the file format. It holds accented letters, so the conversion done by ansi
// changes its bytes.
constexpr const char* Entete_Francais = "ce fichier est au format tsv les textes sont séparés par "
                                        "le caractère de tabulation : touche |->";
// English explanation of the file format. The \t is a real tab character inside the line, so this
// header line contains a tab even though it is written without a key.
constexpr const char* Entete_Anglais =
    "this file is in tsv Texts are separated by a tabulation caracter : \tkey |->";

// Lists the header lines of a table in the order they are written; an empty string becomes an
// empty line. French gets five lines and English four. Spanish gets nine: a translator credit, a
// blank-looking line of two spaces, and both the English and the French explanation between the
// rules.
std::vector<const char*> entete(Table_Integree table) {
    switch (table) {
    case Table_Integree::Francais:
        // French header: title rule, French explanation, empty line, closing rule, empty line.
        return {Regle_Titre, Entete_Francais, "", Regle, ""};
    case Table_Integree::Anglais:
        // English header: no empty line between the explanation and the closing rule, unlike
        // French.
        return {Regle_Titre, Entete_Anglais, Regle, ""};
    case Table_Integree::Espagnol:
        // Espagnol leaves the switch and takes the return below. There is no default, so any value
        // the switch does not name also gets the Spanish header.
        break;
    }
    return {"Traducteur :",
            "Traducción: equipo de Vantrel",
            "  ",
            Regle_Titre,
            "",
            Entete_Anglais,
            Entete_Francais,
            "",
            Regle};
}

// Picks a row's text for one table. The result may be null; each caller reads null as "this row
// has no line in this table" and skips the row, or, in Texte_Integre, keeps looking.
const char* texte(const Rangee_Integree& r, Table_Integree table) {
    switch (table) {
    case Table_Integree::Francais:
        return r.francais;
    case Table_Integree::Anglais:
        return r.anglais;
    case Table_Integree::Espagnol:
        // As in entete, Espagnol and any value not named in the switch reach the Spanish text
        // below.
        break;
    }
    return r.espagnol;
}

// Converts one UTF-8 literal into the bytes written to the files. Texts and header lines pass
// through here, while keys and link addresses are appended as they stand.
QByteArray ansi(const char* utf8) {
    return Vers_Ansi(QString::fromUtf8(utf8));
}

// Calls f on every row of Rangees, then on every row of Rangees_Ajoutees. There is no early exit,
// so a caller that has already found its answer still sees each remaining row and must ignore it
// itself.
template <typename F> void pour_chaque_rangee(F f) {
    for (const Rangee_Integree& r : Rangees)
        f(r);
    for (const Rangee_Integree& r : Rangees_Ajoutees)
        f(r);
}

// Linear scan of Rangees_Ajoutees alone, comparing keys with Egal_Sans_Casse and returning the
// first match. A key that exists only in Rangees yields nullptr here even though Texte_Integre
// finds it.
const Rangee_Integree* ajoutee(QByteArrayView cle) {
    for (const Rangee_Integree& r : Rangees_Ajoutees)
        if (Egal_Sans_Casse(QByteArrayView(r.cle), cle))
            return &r;
    // nullptr is how Cle_Ajoutee and Texte_Ajoute learn that a key is not one of the added ones.
    return nullptr;
}

} // namespace

// Built on the first call and returned by reference, valid for the rest of the program. Five
// language names map onto three tables: italiano and deutsch carry the English texts, while
// Locale_Langue still gives them Italian and German month names.
const std::vector<Fichier_Integre>& Fichiers_Integres() {
    static const std::vector<Fichier_Integre> fichiers = {
        {QStringLiteral("francais"), Table_Integree::Francais},
        {QStringLiteral("english"), Table_Integree::Anglais},
        {QStringLiteral("italiano"), Table_Integree::Anglais},
        {QStringLiteral("deutsch"), Table_Integree::Anglais},
        {QStringLiteral("espanol"), Table_Integree::Espagnol},
    };
    return fichiers;
}

// Lists, in walk order, the key and value of each row that has a key and either a link or a text
// for the table. Bare lines and rows whose text for this table is null are dropped. Repeated keys
// are kept, so the English table yields two pairs for "day" while French and Spanish yield one.
std::vector<std::pair<QByteArray, QByteArray>> Rangees_Table(Table_Integree table) {
    std::vector<std::pair<QByteArray, QByteArray>> out;
    pour_chaque_rangee([&](const Rangee_Integree& r) {
        // Bare lines have no key to pair with, so this list leaves them out; Contenu_Table still
        // writes them.
        if (!r.cle)
            return;
        // A link row always contributes, whatever its texts hold. Its address is not passed
        // through ansi.
        if (r.lien != Lien::Aucun)
            out.emplace_back(r.cle, Adresse_Lien(table, r.lien));
        else if (const char* t = texte(r, table))
            out.emplace_back(r.cle, ansi(t));
    });
    return out;
}

// Builds the whole content of a language file as bytes ready to write: the table's header, then
// one line per row in walk order.
QByteArray Contenu_Table(Table_Integree table) {
    QByteArray out;
    const auto ligne = [&out](const QByteArray& l) {
        out.append(l);
        // Every line ends with CR LF, including the last, so the content ends with a line break
        // and an empty string gives an empty line.
        out.append("\r\n");
    };
    // Header lines go through ansi like the texts, so the accented French explanation comes out
    // converted.
    for (const char* l : entete(table))
        ligne(ansi(l));
    // Each row becomes at most one line. A bare row writes its text alone, a link row writes key,
    // tab and address, and a text row writes key, tab and converted text. A row whose text for
    // this table is null writes nothing. For example, the row with a null key and an empty English
    // text writes an empty line only in the English file, and the second "day" row writes "day",
    // tab, "day" only there.
    pour_chaque_rangee([&](const Rangee_Integree& r) {
        if (!r.cle) {
            if (const char* t = texte(r, table))
                ligne(ansi(t));
        } else if (r.lien != Lien::Aucun) {
            ligne(QByteArray(r.cle) + '\t' + Adresse_Lien(table, r.lien));
        } else if (const char* t = texte(r, table)) {
            ligne(QByteArray(r.cle) + '\t' + ansi(t));
        }
    });
    return out;
}

// Matches the language name exactly and with case, unlike Locale_Langue, against the names of
// Fichiers_Integres. "Francais" with a capital, or any name not listed, gets the English table.
Table_Integree Table_De_Langue(const QString& langue) {
    for (const Fichier_Integre& f : Fichiers_Integres())
        if (f.langue == langue)
            return f.table;
    return Table_Integree::Anglais;
}

// Returns the value of the first row, across both arrays, whose key matches under Egal_Sans_Casse
// and that has a link or a text for this table. No match gives an empty QByteArray, which the
// caller cannot tell apart from a text that is itself empty.
QByteArray Texte_Integre(Table_Integree table, QByteArrayView cle) {
    QByteArray out;
    bool trouve = false;
    pour_chaque_rangee([&](const Rangee_Integree& r) {
        // Once trouve is set, every later row returns here at once, so an earlier row always wins.
        // For "day" in the French table, the first row answers "jour".
        if (trouve || !r.cle || !Egal_Sans_Casse(QByteArrayView(r.cle), cle))
            return;
        if (r.lien != Lien::Aucun) {
            out = Adresse_Lien(table, r.lien);
            trouve = true;
        } else if (const char* t = texte(r, table)) {
            out = ansi(t);
            trouve = true;
        }
    });
    return out;
}

// True only for keys of Rangees_Ajoutees, compared as in ajoutee. Keys of the first rows give
// false even though Texte_Integre finds them.
bool Cle_Ajoutee(QByteArrayView cle) {
    return ajoutee(cle) != nullptr;
}

// Fallback text for a language file that lacks one of the added keys. It returns nullopt when the
// key is not an added one, and otherwise the row's text for the table, converted.
std::optional<QByteArray> Texte_Ajoute(Table_Integree table, QByteArrayView cle) {
    const Rangee_Integree* r = ajoutee(cle);
    if (!r)
        return std::nullopt;
    // Each added row gives a text in all three tables, so texte does not return null for these
    // rows.
    return ansi(texte(*r, table));
}

// Keys of the added rows in declaration order, copied into new QByteArrays on each call. The added
// rows all have a key, so none of these is built from a null pointer.
std::vector<QByteArray> Cles_Ajoutees() {
    std::vector<QByteArray> out;
    for (const Rangee_Integree& r : Rangees_Ajoutees)
        out.emplace_back(r.cle);
    return out;
}

// Built once and returned by reference for the rest of the program. Every entry is a key of
// Rangees and none of Rangees_Ajoutees, spelled with the same case as its row.
const std::vector<QByteArray>& Cles_Affichees() {
    // The keys of the first rows whose text a control of the window shows; the others are
    // looked up when a message is shown, or never.
    static const std::vector<QByteArray> cles = {
        "disable psw",
        "uncheck IE",
        "helplegend",
        "MAJ",
        "advice",
        "slow search",
        "use IE",
        "igoogle",
        "activate anal",
        "password",
        "MAJ31",
        "MAJ7",
        "eraseanal",
        "explain anal",
        "Advanced configurations",
        "months",
        "days",
        "month",
        "day",
        "year",
        "daily",
        "Color",
        "close",
        "auto report",
        "Masque",
        "Erase all",
        "other research today",
        "Clean history",
        "decrease the size",
        "Keywords positions",
        "see PageRanks",
        "Delay beetween",
        "Maximum number",
        "Best",
        "Average",
        "Results",
        "See statistics",
        "Keywords",
        "Search",
        "Report",
        "Statistic",
        "Improvement suggestions",
        "Search on",
        "Last value",
        "Auto adjust",
        "Cancel",
        "Save",
        "Open browser",
        "from",
        "to",
        "positions sum",
        "average positions",
        "evolution sum",
        "average evolution",
        "relative average",
        "Automatic mode",
        "Windows start-up",
        "Configure and save",
        "decrease queries",
        "Erase doubloons",
        "Organise all keywords",
        "Export images",
        "interval",
        "langue pay",
        "this compressor",
        "download time",
        "Tool",
        "shutdown launch",
        "choix navig",
        "Panel_eff_url",
    };
    return cles;
}

// Builds a help link's address from the site chosen at build time and a page picked by table and
// link. Lien::Aucun gives an empty QByteArray, never an address.
QByteArray Adresse_Lien(Table_Integree table, Lien lien) {
    // Rows are indexed by the table's value and must stay in the order French, English, Spanish.
    // Columns are indexed by the link's value minus one and must stay in the order licence,
    // suggestions, faq.
    static constexpr std::array<std::array<const char*, 3>, 3> pages = {{
        {"/fr/licence", "/fr/suggestions", "/fr/faq"},
        {"/en/license", "/en/suggestions", "/en/faq"},
        {"/es/licencia", "/es/sugerencias", "/es/preguntas-frecuentes"},
    }};
    // Must come before the index below, because Aucun minus one would not be a column.
    if (lien == Lien::Aucun)
        return {};
    // Both casts are used as indexes into the three-by-three array, so the enumerators must keep
    // values that fit these three rows and columns.
    const auto t = static_cast<size_t>(table);
    const auto l = static_cast<size_t>(lien) - 1;
    // Site_Vantrel drops any trailing slashes, and each page starts with one, so the address has a
    // single slash between site and page even when the site was built with a trailing one.
    return Site_Vantrel() + pages[t][l];
}

} // namespace vantrel
