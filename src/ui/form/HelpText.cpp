/*
 * Builds the window's help text anew on each call and returns it as one string. The German source
 * sits in a constant table that also fixes the layout: texts and gaps stand there in the order in
 * which they appear. A call walks the table once, looks up each text in the translators installed
 * at that moment, and joins the results with line breaks. Nothing translated is kept between
 * calls, so a string fetched earlier stays in its old language until the function is called again.
 */
#include "ui/form/HelpText.h"

#include <QCoreApplication>
#include <QStringList>

namespace tavo {

// Several lines end in a blank on purpose: they are kept exactly as written. The text is held in
// blocks between empty lines (nullptr); each block is one translatable text, so that a
// translation is not bound to the German line breaks.
QString helpText() {
    // The macro leaves a plain literal and only marks it for Qt's translation tools, so this
    // static table holds German source text, not the language of the first call. The adjacent
    // literals of a block merge into one string, and that whole string is the lookup key: changing
    // even a blank before a line break makes a new key, which existing translations no longer
    // match. Two texts without a nullptr between them would follow each other with no empty line.
    // No block ends in a line break of its own; one added there would widen the gap after it.
    static const char* const blocks[] = {
        //: The German lines are wrapped by hand to fit the box. Give each block as one
        //: paragraph (a line break only where a new thought starts): the box wraps it.
        QT_TRANSLATE_NOOP("tavo::HelpText", "Tavo - Video-Analyse"),
        nullptr,
        QT_TRANSLATE_NOOP(
            "tavo::HelpText",
            "Tavo ist ein Werkzug, das per Video aufgezeichnete Positionsdaten in \n"
            "Datenpaare für die Tabellenkalkulation überführt.\n"
            "Es wird auf jede weitere mathematische Behandlung verzichtet, damit die \n"
            "Schüler die Daten unvorbelastet selbst bearbeiten können.\n"
            "Die Benutzerführung ist sehr einfach und intuitiv, so dass sich das \n"
            "Werkzeug auch schon für die Mittelstufe eignet.\n"
            "Tavo läuft unter Linux und liest die Filme selbst, ohne weitere \n"
            "Programme.\n"
            "Wichtig: Die Datei \"demo.mpeg\" muss im gleichen Ordner wie Tavo liegen! "),
        nullptr,
        QT_TRANSLATE_NOOP(
            "tavo::HelpText",
            "1. Filmauswahl\n"
            "Tavo liest die Filme von Handys und Kameras selbst: mpeg-1 (auch im \n"
            "avi-Container), H.264, HEVC und MPEG-4 in mp4, mov, mkv und 3gp, DV, \n"
            "Windows Media, ProRes und Cinepak. \n"
            "Andere Filme müssen zuvor umgewandelt werden, was aber mit freier \n"
            "Software wie z.B. HandBrake (https://handbrake.fr) kein Problem \n"
            "darstellt.\n"
            "Falls die Bildfrequenz nicht 25 fps (Frames per second) ist, kann dies hier \n"
            "noch angegeben werden. Mehr ist nicht zu tun.\n"
            "Mit Messung speichern (Strg+S) wird eine Messung samt Kalibrierung in \n"
            "eine Datei geschrieben, mit Messung öffnen (Strg+O) mit ihrem Film \n"
            "wieder geladen."),
        nullptr,
        QT_TRANSLATE_NOOP(
            "tavo::HelpText",
            "2. Initialisierung\n"
            "Der geladene Film kann mit Play, Pause und Stop betrachtet werden. Die \n"
            "beiden Pfeile wechseln zum nächsten Bild (zurück/vor). Die TrackBar gibt \n"
            "die relative Position an. Diese kann so auch schnell verändert werden.\n"
            "Mit der Tastatur: Leertaste für den gewählten Knopf des Players, die \n"
            "Pfeiltasten wählen dort den Knopf und bewegen die TrackBar. Strg+Tab \n"
            "wechselt zum nächsten Reiter.\n"
            "Vor der Bearbeitung der Daten muss eine Initialisierung vorgenommen \n"
            "werden:\n"
            "Um die X- bzw. Y-Achse zu setzen, muss zunächst der entsprechende \n"
            "Button gedrückt werden. Anschließend wird mit der Maus auf eine \n"
            "beliebige Stelle auf der gewünschten Achse geklickt. Bei einer Fehlwahl \n"
            "kann dieser Vorgang beliebig oft wiederholt werden.\n"
            "Zur Längeskalierung wird geschickterweise irgendwann ein Maßstab ins \n"
            "Bild gehalten. Mit Set Minimum / Set Maximum werden dann die markante \n"
            "Punkte des Maßstab ausgewählt und die zugrhörige Länge bei Distanz \n"
            "angegeben (in mm).\n"
            "Stehen die Achsen im Film schräg, dreht Achsen drehen sie: danach einen \n"
            "zweiten Punkt der X-Achse anklicken oder bei Winkel den Winkel eingeben.\n"
            "Die Lupe (Haken Lupe oder Taste M) zeigt die Stelle unter der Maus \n"
            "vergrößert; Alt+Pfeiltaste verschiebt ihr Fadenkreuz um ein Filmpixel.\n"
            "Das Bild zu dem die Zeit t gleich null sein soll wird mit Set t=0 gewählt. Zu \n"
            "diesem Bild kann jederzeit wieder gesprungen werden.\n"
            "Erst wenn die Initialisierung vollständig ist (alle Haken sind gesetzt), kann \n"
            "die Aufzeichnung beginnen.\n"
            "Auf Wunsch können die Marker für die Aufzeichnung unsichtbar gemacht \n"
            "werden (zweimal auf den Button klicken)."),
        nullptr,
        QT_TRANSLATE_NOOP(
            "tavo::HelpText",
            "Beim Ziehen der TrackBar zeigt das Video ein nahes Bild mit dem Hinweis \n"
            "Vorschau; das genaue Bild folgt beim Loslassen. Ein Klick auf das Video, \n"
            "während ein Bild noch geladen wird oder die Vorschau steht, wartet auf \n"
            "das genaue Bild.\n"
            "Für ein Pendel wird mit Drehpunkt und einem Klick auf den Aufhängepunkt \n"
            "im Video der Drehpunkt gesetzt. Im Diagramm lässt sich dann als weitere \n"
            "Größe der Winkel φ(t) um diesen Punkt zeigen (0° senkrecht nach unten) \n"
            "und mit einem Modell fitten."),
        nullptr,
        QT_TRANSLATE_NOOP("tavo::HelpText",
                          "Wird ein neuer Film geladen, werden alle Init-Daten gelöscht."),
        nullptr,
        QT_TRANSLATE_NOOP(
            "tavo::HelpText",
            "3. Aufzeichnung\n"
            "Wenn die Initialisierung vollständig ist, dann kann der dritte Reiter \n"
            "angewählt und die Aufzeichnung gestartet werden.\n"
            "Auf jedem Bild wird genau einmal auf die gewünschte Position geklickt. Es \n"
            "wird dann sofort das nächste Bild gezeigt, so dass die Bewegung ohne \n"
            "Unterbrechung durchgeklickt werden kann.\n"
            "Die Spur zeigt die schon angeklickten Punkte im Bild. Ein falscher Klick \n"
            "wird mit Letzten Punkt löschen (Strg+Z) zurückgenommen; Strg+Y oder \n"
            "Strg+Umschalt+Z stellt ihn wieder her.\n"
            "Automatisch verfolgen (Taste A) sucht den Körper ab dem letzten Punkt \n"
            "Bild für Bild selbst; Esc, A oder ein Klick hält die Verfolgung an.\n"
            "Ist sie unsicher, fragt sie unter dem Bild nach: Enter übernimmt die \n"
            "markierte Stelle, ein Klick auf den Körper setzt die richtige.\n"
            "Das Diagramm (Taste D) zeigt x und y über der Zeit mit Ausgleichskurve. \n"
            "Unter dem Diagramm wird für y(t) und x(t) die Kurve gewählt: Gerade, \n"
            "Parabel, harmonische oder gedämpfte Schwingung oder exponentielle \n"
            "Annäherung. Tavo schätzt die Startwerte selbst und zeigt jeden \n"
            "Parameter mit seinem Standardfehler (z.B. T = 1,5712 s ± 0,0008 s), \n"
            "für den Zeitbereich, über den mit der Maus gezogen wird. Passt das \n"
            "Modell nicht, steht dort, dass der Fit nicht konvergiert. Eine weitere \n"
            "Größe zeigt Geschwindigkeiten, Beschleunigungen oder (mit Masse) \n"
            "Energien; ihre Werte lassen sich wie die Tabelle kopieren.\n"
            "In der Tabelle kopiert Strg+C die gewählten Zeilen (sonst alle).\n"
            "Abschließend sollten die Daten für die weitere Verarbeitung in einer \n"
            "Tabellenkalkulation oder Geogebra gespeichert werden.\n"
            "Wird dieser Reiter verlassen, werden die Aufzeichnungsdaten für eine \n"
            "weitere Aufzeichnung gelöscht. Es erfolgt aber vorher eine \n"
            "Sicherheitsabfrage."),
        nullptr,
        QT_TRANSLATE_NOOP(
            "tavo::HelpText",
            "Sollen mehrere Körper gleichzeitig aufgezeichnet werden (z.B. bei der \n"
            "Impulserhaltung), dann wird zunächst ein Körper aufgezeichnet und die \n"
            "Daten gesichert. Anschließend wird unter 2. wieder zum Zeitpunkt t = 0 \n"
            "gesprungen und die Aufzeichnung für den zweiten Körper wiederholt. In \n"
            "der Tabellenkalkulation können die beiden Dateien dann kombiniert \n"
            "werden.\n"
            "Es geht auch in einer Aufzeichnung: Neuer Körper im Auswahlfeld über \n"
            "der Tabelle fügt einen weiteren hinzu; die Tasten 1 bis 9 wählen den \n"
            "Körper. Mit dem Haken Alle pro Bild kommt das nächste Bild erst, wenn \n"
            "auf diesem alle Körper angeklickt sind. Namen und Massen der Körper \n"
            "werden im Diagramm eingegeben; mit allen Massen zeigt es Schwerpunkt \n"
            "und Gesamtimpuls. \n"
            "Tabelle und Exporte haben dann für jeden Körper eigene \n"
            "Spalten (x1/mm, y1/mm, x2/mm, ...), in denen fehlende Punkte leer \n"
            "werden."),
        nullptr,
        nullptr,
        nullptr,
        QT_TRANSLATE_NOOP("tavo::HelpText", "Tavo - Video-Analyse v1\n"
                                            "Version 1.0\n"
                                            "Dezember 2026"),
        nullptr,
        QT_TRANSLATE_NOOP("tavo::HelpText",
                          "Diese Fassung läuft unter Linux; Filme werden mit FFmpeg gelesen.\n"
                          "Die Messwerte stehen in den Exportdateien und in der Messdatei; eine\n"
                          "ungesicherte Messung hebt Tavo nach einem Absturz für Sie auf."),
        nullptr,
        QT_TRANSLATE_NOOP("tavo::HelpText", "Viel Erfolg beim Auswerten!"),
        nullptr,
    };
    // Holds one entry for each table element, not one for each visible line: a block of many lines
    // stays a single entry with its line breaks inside. The gaps need entries of their own too,
    // because the join below makes empty lines out of them. The 11 texts and 13 gaps of the table
    // give 24 entries.
    QStringList text;
    // The loop keeps the table's order, which is the order on screen. A nullptr is no text to look
    // up, so it becomes an empty string directly; skipping it instead would lose the empty line.
    // The context given to translate must be spelled exactly as in the marks above, since a lookup
    // under another context finds none of these translations. Where no installed translator has an
    // entry, Qt returns the source text, so a block missing from a translation appears in German
    // among the translated ones. Qt reads the source as UTF-8, which matters for the umlauts and
    // for signs such as φ and °.
    for (const char* block : blocks)
        text << (block ? QCoreApplication::translate("tavo::HelpText", block) : QString());
    // The separator goes between entries and not after the last one, so 24 entries get 23 line
    // breaks. Title, gap and introduction become title, break, break, introduction, which shows as
    // one empty line. Three gaps in a row put four breaks between their neighbours, hence three
    // empty lines before the version block. The gap that closes the table adds no visible text but
    // makes the result end in a line break; without it the string would stop right after the last
    // sentence. Breaks inside a block come from the block itself, so a translation written as one
    // paragraph passes through unbroken.
    return text.join(QLatin1Char('\n'));
}

} // namespace tavo
