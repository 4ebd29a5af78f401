<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
<context>
    <name>TTavoForm</name>
    <message>
        <source>Achsen drehen</source>
        <translation>Rotate axes</translation>
    </message>
    <message>
        <source>Achsen drehen: danach einen zweiten Punkt der X-Achse anklicken, möglichst weit vom ersten entfernt (zum Beispiel am anderen Ende des Bodens)</source>
        <translation>Rotate axes: then click a second point of the X axis, as far from the first as possible (for example at the other end of the floor)</translation>
    </message>
    <message>
        <source>Winkel:</source>
        <translation>Angle:</translation>
    </message>
    <message>
        <source>Winkel der Achsen in Grad</source>
        <translation>Angle of the axes in degrees</translation>
    </message>
    <message>
        <source>Winkel der X-Achse gegen die Waagerechte des Bildes in Grad, gegen den Uhrzeigersinn; Enter übernimmt</source>
        <translation>Angle of the X axis to the picture&apos;s horizontal in degrees, anticlockwise; Enter applies it</translation>
    </message>
    <message>
        <source>Erst die X-Achse setzen, dann die Achsen drehen</source>
        <translation>Set the X axis first, then rotate the axes</translation>
    </message>
    <message>
        <source>Neuer Körper</source>
        <translation>New object</translation>
    </message>
    <message>
        <source>Körper entfernen</source>
        <translation>Remove object</translation>
    </message>
    <message>
        <source>Körper</source>
        <translation>Object</translation>
    </message>
    <message>
        <source>Der Körper, den der nächste Klick aufzeichnet (Tasten 1 bis 9); &quot;Neuer Körper&quot; fügt einen hinzu</source>
        <translation>The object the next click records (keys 1 to 9); &quot;New object&quot; adds one</translation>
    </message>
    <message>
        <source>Alle Körper pro Bild</source>
        <translation>All objects in turn</translation>
    </message>
    <message>
        <source>Nach jedem Klick ist der nächste Körper dran; der Film geht erst nach dem letzten Körper ein Bild weiter</source>
        <translation>After each click the next object is due; the video moves on one frame only after the last object</translation>
    </message>
    <message>
        <source>Die Bilder dieses Films sind unterschiedlich lang: %1 von %2 Bildabständen weichen ab. Die Zeiten kommen aus der Uhr des Films.</source>
        <translation>The frames of this video are not evenly spaced: %1 of %2 frame intervals differ. The times come from the video&apos;s clock.</translation>
    </message>
    <message>
        <source>Lupe (Taste M)</source>
        <translation>Magnifier (M)</translation>
    </message>
    <message>
        <source>Lupe beim Setzen und Aufzeichnen (Taste M)</source>
        <translation>Magnifier while calibrating and recording (key M)</translation>
    </message>
    <message>
        <source>Letzten Punkt löschen</source>
        <translation>Delete last point</translation>
    </message>
    <message>
        <source>Strg+Z; wiederherstellen mit Strg+Y oder Strg+Umschalt+Z</source>
        <translation>Ctrl+Z; restore with Ctrl+Y or Ctrl+Shift+Z</translation>
    </message>
    <message>
        <source>Diagramm anzeigen</source>
        <translation>Show diagram</translation>
    </message>
    <message>
        <source> (Taste D)</source>
        <translation> (key D)</translation>
    </message>
    <message>
        <source>Tabelle kopieren</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>Die gewählten Zeilen (sonst alle) für eine Tabellenkalkulation kopieren (Strg+C)</source>
        <translation>Copy the selected rows (otherwise all) for a spreadsheet (Ctrl+C)</translation>
    </message>
    <message>
        <source>Tavo-Messung (*.tavo)</source>
        <translation>Tavo measurement (*.tavo)</translation>
    </message>
    <message>
        <source>Messung speichern</source>
        <translation>Save measurement</translation>
    </message>
    <message>
        <source>Kalibrierung und Messpunkte in eine Datei speichern (Strg+S)</source>
        <translation>Save calibration and measured points to a file (Ctrl+S)</translation>
    </message>
    <message>
        <source>Messung öffnen</source>
        <translation>Open measurement</translation>
    </message>
    <message>
        <source>Eine gespeicherte Messung mit ihrem Film öffnen (Strg+O)</source>
        <translation>Open a saved measurement with its video (Ctrl+O)</translation>
    </message>
    <message>
        <source>Tavo - Video-Analyse v1</source>
        <translation>Tavo - Video Analysis v1</translation>
    </message>
    <message>
        <source>Arbeitsschritte</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>1. Filmauswahl</source>
        <translation>1. Video</translation>
    </message>
    <message>
        <source>2. Initialisierung</source>
        <translation>2. Calibration</translation>
    </message>
    <message>
        <source>3. Aufzeichnung</source>
        <translation>3. Recording</translation>
    </message>
    <message>
        <source>Film laden</source>
        <translation>Load video</translation>
    </message>
    <message>
        <source>Neuen Film laden (alle Daten werden gelöscht!)</source>
        <translation>Load a new video (all data will be deleted!)</translation>
    </message>
    <message>
        <source>Bildfolge:</source>
        <translation>Frame rate:</translation>
    </message>
    <message>
        <source>Bildfolge in fps</source>
        <translation>Frame rate in fps</translation>
    </message>
    <message>
        <source>fps</source>
        <extracomment>Unit after the frame rate field: frames per second.</extracomment>
        <translation>fps</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Ein Bild zurück</source>
        <translation>One frame back</translation>
    </message>
    <message>
        <source>Ein Bild vor</source>
        <translation>One frame forward</translation>
    </message>
    <message>
        <source>Position</source>
        <extracomment>The slider that shows and moves the position in the film.</extracomment>
        <translation>Position</translation>
    </message>
    <message>
        <source>Set X-Achse</source>
        <translation>Set X axis</translation>
    </message>
    <message>
        <source>X-Achse gesetzt</source>
        <translation>X axis set</translation>
    </message>
    <message>
        <source>Set Y-Achse</source>
        <translation>Set Y axis</translation>
    </message>
    <message>
        <source>Y-Achse gesetzt</source>
        <translation>Y axis set</translation>
    </message>
    <message>
        <source>Set Minumum</source>
        <extracomment>Button: the next click on the video marks the first end of the scale. The German caption is misspelt on purpose.</extracomment>
        <translation>Scale start</translation>
    </message>
    <message>
        <source>Minimum gesetzt</source>
        <translation>Scale start set</translation>
    </message>
    <message>
        <source>Set Maximum</source>
        <extracomment>Button: the next click on the video marks the other end of the scale.</extracomment>
        <translation>Scale end</translation>
    </message>
    <message>
        <source>Maximum gesetzt</source>
        <translation>Scale end set</translation>
    </message>
    <message>
        <source>Distanz:</source>
        <translation>Length:</translation>
    </message>
    <message>
        <source>Distanz in mm</source>
        <translation>Scale length in mm</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Set t=0</source>
        <translation>Set t=0</translation>
    </message>
    <message>
        <source>t=0 gesetzt</source>
        <translation>t=0 set</translation>
    </message>
    <message>
        <source>Zu t=0</source>
        <extracomment>Button: jump to the frame that counts as t = 0.</extracomment>
        <translation>Go to t=0</translation>
    </message>
    <message>
        <source>Marker unsichtbar</source>
        <translation>Hide markers</translation>
    </message>
    <message>
        <source>(2-mal)</source>
        <extracomment>Beside &quot;Marker unsichtbar&quot;: the button is pressed twice.</extracomment>
        <translation>(twice)</translation>
    </message>
    <message>
        <source>Bewegung jetzt &quot;Nachklicken&quot;</source>
        <extracomment>Tells the pupil to click the moving object on every frame now.</extracomment>
        <translation>Now click along the motion</translation>
    </message>
    <message>
        <source>Messwerttabelle</source>
        <translation>Table of measurements</translation>
    </message>
    <message>
        <source>Daten exportieren [OOCalc]</source>
        <extracomment>Caption over the export button for a spreadsheet program (OpenOffice/LibreOffice Calc).</extracomment>
        <translation>Export data [Calc]</translation>
    </message>
    <message>
        <source>Daten exportieren (Tabellenkalkulation)</source>
        <translation>Export data (spreadsheet)</translation>
    </message>
    <message>
        <source>Daten exportieren [Geogebra]</source>
        <translation>Export data [GeoGebra]</translation>
    </message>
    <message>
        <source>Daten exportieren (GeoGebra)</source>
        <translation>Export data (GeoGebra)</translation>
    </message>
    <message>
        <source>Y-Achse</source>
        <translation>Y axis</translation>
    </message>
    <message>
        <source>X-Achse</source>
        <translation>X axis</translation>
    </message>
    <message>
        <source>Maßstab Maximum</source>
        <translation>Scale end mark</translation>
    </message>
    <message>
        <source>Maßstab Minimum</source>
        <translation>Scale start mark</translation>
    </message>
    <message>
        <source>MPEG-1 (*.mpeg);;MPEG-Container (*.avi);;Weitere Filme (*.mp4 *.mov *.mkv *.mpg)</source>
        <translation>MPEG-1 (*.mpeg);;MPEG container (*.avi);;Other videos (*.mp4 *.mov *.mkv *.mpg)</translation>
    </message>
    <message>
        <source>Die letzte Messung wurde nicht gespeichert: Tavo wurde beendet, ohne dass sie in einer Datei gesichert war. Wiederherstellen?</source>
        <translation>The last measurement was not saved: Tavo ended before it was saved to a file. Restore it?</translation>
    </message>
    <message>
        <source>Die Messung lässt sich nicht wiederherstellen: %1 Sie liegt als %2.</source>
        <translation>The measurement cannot be restored: %1 It has been kept as %2.</translation>
    </message>
    <message>
        <source>Erst den Körper einmal anklicken.</source>
        <translation>Click the object once first.</translation>
    </message>
    <message>
        <source>Automatisch verfolgen: Erst auf der Seite &quot;3. Aufzeichnung&quot; die Aufzeichnung einrichten und den Körper einmal anklicken; die Verfolgung geht vom letzten Punkt aus.</source>
        <translation>Track automatically: first start the recording on the page &quot;3. Recording&quot; and click the object once; tracking goes on from the last point.</translation>
    </message>
    <message>
        <source>Alle pro Bild</source>
        <extracomment>Caption beside the tick &quot;Alle Körper pro Bild&quot;, two short lines of at most 46 px.</extracomment>
        <translation>All in turn</translation>
    </message>
</context>
<context>
    <name>tavo::AutoTracking</name>
    <message>
        <source>Verfolgung läuft … (Esc: Halt)</source>
        <translation>Tracking … (Esc: stop)</translation>
    </message>
    <message>
        <source>Halt: Körper auf Bild %1 nicht sicher erkannt.</source>
        <translation>Stopped: object not found reliably in frame %1.</translation>
    </message>
    <message>
        <source>Halt: Körper verlässt auf Bild %1 das Bild.</source>
        <translation>Stopped: object leaves the picture in frame %1.</translation>
    </message>
    <message>
        <source>Halt: Ende des Films.</source>
        <translation>Stopped: end of the video.</translation>
    </message>
    <message>
        <source>Verfolgung angehalten.</source>
        <translation>Tracking stopped.</translation>
    </message>
    <message>
        <source>Halt: Punkt nicht erfasst.</source>
        <translation>Stopped: point not recorded.</translation>
    </message>
    <message>
        <source>Halt: Bild %1 nicht lesbar.</source>
        <translation>Stopped: frame %1 unreadable.</translation>
    </message>
    <message>
        <source> Bitte den nächsten Punkt von Hand anklicken; danach kann die Verfolgung mit A weitergehen.</source>
        <translation> Please click the next point by hand; then tracking can go on with A.</translation>
    </message>
    <message>
        <source>Die automatische Verfolgung läuft. Esc, eine Taste oder ein Mausklick hält sie an.</source>
        <translation>Automatic tracking is running. Esc, a key or a mouse click stops it.</translation>
    </message>
    <message>
        <source>Verfolgung angehalten: Auf Bild %1 ist der Körper nicht sicher zu erkennen (verdeckt, zu schnell oder verändert).</source>
        <translation>Tracking stopped: in frame %1 the object cannot be found reliably (hidden, too fast or changed).</translation>
    </message>
    <message>
        <source>Verfolgung angehalten: Der Körper verlässt auf Bild %1 das Bild.</source>
        <translation>Tracking stopped: the object leaves the picture in frame %1.</translation>
    </message>
    <message>
        <source>Verfolgung beendet: Das Ende des Films ist erreicht.</source>
        <translation>Tracking finished: the end of the video has been reached.</translation>
    </message>
    <message>
        <source>Verfolgung angehalten. Mit A geht sie vom letzten Punkt aus weiter.</source>
        <translation>Tracking stopped. Press A to go on from the last point.</translation>
    </message>
    <message>
        <source>Verfolgung angehalten: Der gefundene Punkt konnte nicht aufgezeichnet werden.</source>
        <translation>Tracking stopped: the point found could not be recorded.</translation>
    </message>
    <message>
        <source>Verfolgung angehalten: Bild %1 des Films ließ sich nicht lesen.</source>
        <translation>Tracking stopped: frame %1 of the video could not be read.</translation>
    </message>
    <message>
        <source>Bild %1: Ist das der Körper? Enter = ja, Klick = richtige Stelle, Esc = Halt</source>
        <translation>Frame %1: Is this the object? Enter = yes, click = right place, Esc = stop</translation>
    </message>
    <message>
        <source>Taste A: verfolgen, Esc: Halt</source>
        <translation>Key A: track, Esc: stop</translation>
    </message>
</context>
<context>
    <name>tavo::AutosaveNotice</name>
    <message>
        <source>Die Sicherungskopie der Messung lässt sich nicht schreiben: %1 Tavo versucht es weiter; &quot;Messung speichern&quot; sichert sie.</source>
        <translation>The backup copy of the measurement cannot be written: %1 Tavo keeps trying; &quot;Save measurement&quot; keeps it safe.</translation>
    </message>
</context>
<context>
    <name>tavo::Body</name>
    <message>
        <source>Körper %1</source>
        <extracomment>Default name of a measured object (a body in the physics sense), %1 is its number.</extracomment>
        <translation>Object %1</translation>
    </message>
</context>
<context>
    <name>tavo::DiagramText</name>
    <message>
        <source>a_%1 = %2 m/s² (Standardfehler erst ab vier Punkten)</source>
        <translation>a_%1 = %2 m/s² (standard error from four points on)</translation>
    </message>
    <message>
        <source>a_%1 = %2 m/s² ± %3 m/s²</source>
        <translation>a_%1 = %2 m/s² ± %3 m/s²</translation>
    </message>
    <message>
        <source>%1(t): kein Fit, es braucht mindestens drei Punkte zu verschiedenen Zeiten</source>
        <translation>%1(t): no fit, it needs at least three points at different times</translation>
    </message>
</context>
<context>
    <name>tavo::DiagramWindow</name>
    <message>
        <source>Diagramm</source>
        <translation>Diagram</translation>
    </message>
    <message>
        <source>Diagramm speichern</source>
        <translation>Save diagram</translation>
    </message>
    <message>
        <source>PNG-Bild (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Parabel (Fit)</source>
        <translation>Parabola (fit)</translation>
    </message>
    <message>
        <source>Gerade (Fit)</source>
        <translation>Straight line (fit)</translation>
    </message>
    <message>
        <source>Klick auf einen Punkt: sein Bild im Film zeigen. Ziehen: Zeitbereich für den Fit wählen.</source>
        <translation>Click a point: show its frame in the video. Drag: choose the time range for the fit.</translation>
    </message>
    <message>
        <source>Geschwindigkeiten zeigen</source>
        <translation>Show velocities</translation>
    </message>
    <message>
        <source>v_x und v_y aus benachbarten Punkten (zentrale Differenzen), in mm/s</source>
        <translation>v_x and v_y from neighbouring points (central differences), in mm/s</translation>
    </message>
    <message>
        <source>Alle Punkte fitten</source>
        <translation>Fit all points</translation>
    </message>
    <message>
        <source>Den gewählten Zeitbereich aufheben</source>
        <translation>Clear the chosen time range</translation>
    </message>
    <message>
        <source>Das Diagramm als PNG-Bild speichern</source>
        <translation>Save the diagram as a PNG image</translation>
    </message>
    <message>
        <source>Name von Körper %1</source>
        <translation>Name of object %1</translation>
    </message>
    <message>
        <source>Der Name des Körpers in der Auswahl und im Diagramm</source>
        <translation>The name of the object in the list and in the diagram</translation>
    </message>
    <message>
        <source>Masse von Körper %1 in g</source>
        <translation>Mass of object %1 in g</translation>
    </message>
    <message>
        <source>Masse in g, für Impuls und Schwerpunkt; leer: unbekannt</source>
        <translation>Mass in g, for momentum and centre of mass; empty: unknown</translation>
    </message>
    <message>
        <source>Masse</source>
        <translation>Mass</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine Masse in g. Eine Zahl größer als 0 eingeben, oder nichts, wenn sie unbekannt ist.</source>
        <translation>&quot;%1&quot; is not a mass in g. Enter a number greater than 0, or nothing if it is unknown.</translation>
    </message>
    <message>
        <source>p_x gesamt</source>
        <translation>p_x total</translation>
    </message>
    <message>
        <source>a_y: kein Wert ohne Fit</source>
        <translation>a_y: no value without a fit</translation>
    </message>
    <message>
        <source>Beschleunigung</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <source>Parabel</source>
        <translation>Parabola</translation>
    </message>
    <message>
        <source>Gerade</source>
        <translation>Straight line</translation>
    </message>
    <message>
        <source>Impuls</source>
        <translation>Momentum</translation>
    </message>
    <message>
        <source>Fit von t = %1 s bis %2 s (%3 Punkte)</source>
        <translation>Fit from t = %1 s to %2 s (%3 points)</translation>
    </message>
    <message>
        <source>Fit über alle Punkte; einen Zeitbereich wählen: mit der Maus über das Diagramm ziehen</source>
        <translation>Fit over all points; to choose a time range, drag the mouse across the diagram</translation>
    </message>
    <message>
        <source>Fitbereich</source>
        <translation>Fit range</translation>
    </message>
    <message>
        <source>Impuls und Schwerpunkt: unten die Massen aller Körper eingeben</source>
        <translation>Momentum and centre of mass: enter the masses of all objects below</translation>
    </message>
    <message>
        <source>Impuls p_x = Σ m · v_x der Geraden = %1 kg·m/s</source>
        <translation>Momentum p_x = Σ m · v_x of the straight lines = %1 kg·m/s</translation>
    </message>
    <message>
        <source>Impuls p_x: kein Wert, solange ein Körper keine Gerade hat</source>
        <translation>Momentum p_x: no value while an object has no straight line</translation>
    </message>
    <message>
        <source>Schwerpunkt: </source>
        <translation>Centre of mass: </translation>
    </message>
    <message>
        <source>Harmonische Schwingung</source>
        <translation>Harmonic oscillation</translation>
    </message>
    <message>
        <source>Gedämpfte Schwingung</source>
        <translation>Damped oscillation</translation>
    </message>
    <message>
        <source>Exponentielle Annäherung</source>
        <translation>Exponential approach</translation>
    </message>
    <message>
        <source>Kein Fit</source>
        <translation>No fit</translation>
    </message>
    <message>
        <source>Fit-Modell für y(t)</source>
        <translation>Fit model for y(t)</translation>
    </message>
    <message>
        <source>Die Kurve, die an y(t) angepasst wird, mit ihren Parametern</source>
        <translation>The curve fitted to y(t), with its parameters</translation>
    </message>
    <message>
        <source>Fit-Modell für x(t)</source>
        <translation>Fit model for x(t)</translation>
    </message>
    <message>
        <source>Die Kurve, die an x(t) angepasst wird, mit ihren Parametern</source>
        <translation>The curve fitted to x(t), with its parameters</translation>
    </message>
    <message>
        <source>Keine weitere Größe</source>
        <translation>No further quantity</translation>
    </message>
    <message>
        <source>Geschwindigkeiten</source>
        <translation>Velocities</translation>
    </message>
    <message>
        <source>Beschleunigungen</source>
        <translation>Accelerations</translation>
    </message>
    <message>
        <source>Energien</source>
        <translation>Energies</translation>
    </message>
    <message>
        <source>Winkel φ(t)</source>
        <translation>Angle φ(t)</translation>
    </message>
    <message>
        <source>Weiteres Diagramm</source>
        <translation>Further chart</translation>
    </message>
    <message>
        <source>Ein weiteres Diagramm: Geschwindigkeiten, Beschleunigungen (zentrale Differenzen), Energien (mit Masse und g) oder der Winkel um den Drehpunkt</source>
        <translation>A further chart: velocities, accelerations (central differences), energies (with mass and g) or the angle about the pivot</translation>
    </message>
    <message>
        <source>Fit-Modell im weiteren Diagramm</source>
        <translation>Fit model in the further chart</translation>
    </message>
    <message>
        <source>Die Kurve, die an die erste Größe des weiteren Diagramms angepasst wird</source>
        <translation>The curve fitted to the first quantity of the further chart</translation>
    </message>
    <message>
        <source>Masse des Körpers in g</source>
        <translation>Mass of the object in g</translation>
    </message>
    <message>
        <source>Masse in g, für die Energien; leer: unbekannt</source>
        <translation>Mass in g, for the energies; empty: unknown</translation>
    </message>
    <message>
        <source>Fallbeschleunigung g in m/s²</source>
        <translation>Gravitational acceleration g in m/s²</translation>
    </message>
    <message>
        <source>g für die Lageenergie m·g·y, in m/s²; leer: 9,81 m/s²</source>
        <translation>g for the potential energy m·g·y, in m/s²; empty: 9.81 m/s²</translation>
    </message>
    <message>
        <source>Masse:</source>
        <translation>Mass:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine Fallbeschleunigung in m/s². Eine Zahl größer als 0 eingeben, oder nichts für 9,81 m/s².</source>
        <translation>&quot;%1&quot; is no gravitational acceleration in m/s². Enter a number greater than 0, or nothing for 9.81 m/s².</translation>
    </message>
    <message>
        <source>a_y: nur mit dem Fit Parabel</source>
        <translation>a_y: only with the parabola fit</translation>
    </message>
    <message>
        <source>Energien: erst die Masse eingeben (in g)</source>
        <translation>Energies: enter the mass first (in g)</translation>
    </message>
    <message>
        <source>φ(t): kein Drehpunkt gesetzt</source>
        <translation>φ(t): no pivot set</translation>
    </message>
</context>
<context>
    <name>tavo::Errors</name>
    <message>
        <source>Gleitkommadivision durch Null</source>
        <translation>Floating-point division by zero</translation>
    </message>
    <message>
        <source>Ungültige Gleitkommaoperation</source>
        <translation>Invalid floating-point operation</translation>
    </message>
    <message>
        <source>Gleitkommaüberlauf</source>
        <translation>Floating-point overflow</translation>
    </message>
    <message>
        <source>Kein MCI-Gerät geöffnet</source>
        <translation>No video device open</translation>
    </message>
    <message>
        <source>Unbekannter Fehler-Code</source>
        <translation>Unknown error code</translation>
    </message>
</context>
<context>
    <name>tavo::Export</name>
    <message>
        <source>Messdaten nach Geogebra exportieren</source>
        <translation>Export measurements to GeoGebra</translation>
    </message>
    <message>
        <source>Geogebra (*.csv)</source>
        <translation>GeoGebra (*.csv)</translation>
    </message>
    <message>
        <source>Messdaten nach Calc exportieren</source>
        <translation>Export measurements to Calc</translation>
    </message>
    <message>
        <source>Calc (*.csv)</source>
        <translation>Calc (*.csv)</translation>
    </message>
</context>
<context>
    <name>tavo::FileErrors</name>
    <message>
        <source>E/A-Fehler %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Ungültiger Dateiname</source>
        <translation>Invalid file name</translation>
    </message>
    <message>
        <source>Zu viele geöffnete Dateien</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Dateizugriff verweigert</source>
        <translation>File access denied</translation>
    </message>
</context>
<context>
    <name>tavo::FilmMessages</name>
    <message>
        <source>Die Datei wurde nicht gefunden.</source>
        <translation>The file was not found.</translation>
    </message>
    <message>
        <source>Der Name bezeichnet keine Datei.</source>
        <translation>The name does not denote a file.</translation>
    </message>
    <message>
        <source>Die Datei kann nicht gelesen werden.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei ist leer.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>Das Dateiformat wird nicht unterstützt.</source>
        <translation>The file format is not supported.</translation>
    </message>
    <message>
        <source>Die Datei enthält keinen Film.</source>
        <translation>The file contains no video.</translation>
    </message>
    <message>
        <source>Der Film enthält keine lesbaren Bilder.</source>
        <translation>The video contains no readable frames.</translation>
    </message>
    <message>
        <source>Das Videoformat des Films wird nicht unterstützt.</source>
        <translation>The video&apos;s format is not supported.</translation>
    </message>
    <message>
        <source>Die Bilder des Films sind zu groß.</source>
        <translation>The video&apos;s frames are too large.</translation>
    </message>
    <message>
        <source>Der Film lässt sich nicht in angemessener Zeit lesen.</source>
        <translation>The video cannot be read in a reasonable time.</translation>
    </message>
    <message>
        <source>Es wird schon ein Film geöffnet.</source>
        <translation>A video is already being opened.</translation>
    </message>
    <message>
        <source>Das Öffnen des Films wurde abgebrochen.</source>
        <translation>Opening the video was cancelled.</translation>
    </message>
    <message>
        <source>Für den Film reicht der Speicher nicht.</source>
        <translation>There is not enough memory for this video.</translation>
    </message>
    <message>
        <source>Bild %1 des Films lässt sich nicht lesen.</source>
        <translation>Frame %1 of the video cannot be read.</translation>
    </message>
    <message>
        <source>Das Bild %1 gibt es in diesem Film nicht.</source>
        <translation>This video has no frame %1.</translation>
    </message>
</context>
<context>
    <name>tavo::FilmOpenProgress</name>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Wie viel des Films schon gelesen ist</source>
        <translation>How much of the video has been read</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Öffnen des Films abbrechen</source>
        <translation>Cancel opening the video</translation>
    </message>
    <message>
        <source>Film wird geöffnet …</source>
        <translation>Opening video …</translation>
    </message>
</context>
<context>
    <name>tavo::FitText</name>
    <message>
        <source>zu wenige Punkte für dieses Modell</source>
        <translation>too few points for this model</translation>
    </message>
    <message>
        <source>das Modell beschreibt die Punkte nicht besser als ihr Mittelwert</source>
        <translation>the model describes the points no better than their mean</translation>
    </message>
    <message>
        <source>ein Parameter ist unsicherer als sein eigener Wert</source>
        <translation>a parameter is less certain than its own value</translation>
    </message>
    <message>
        <source>die Rechnung fand keine Lösung</source>
        <translation>the calculation found no solution</translation>
    </message>
    <message>
        <source>%1(t): Fit nicht konvergiert, %2</source>
        <translation>%1(t): fit not converged, %2</translation>
    </message>
</context>
<context>
    <name>tavo::HelpText</name>
    <message>
        <source>Tavo - Video-Analyse</source>
        <extracomment>The German lines are wrapped by hand to fit the box. Give each block as one paragraph (a line break only where a new thought starts): the box wraps it.</extracomment>
        <translation>Tavo - Video Analysis</translation>
    </message>
    <message>
        <source>Tavo ist ein Werkzug, das per Video aufgezeichnete Positionsdaten in 
Datenpaare für die Tabellenkalkulation überführt.
Es wird auf jede weitere mathematische Behandlung verzichtet, damit die 
Schüler die Daten unvorbelastet selbst bearbeiten können.
Die Benutzerführung ist sehr einfach und intuitiv, so dass sich das 
Werkzeug auch schon für die Mittelstufe eignet.
Tavo läuft unter Linux und liest die Filme selbst, ohne weitere 
Programme.
Wichtig: Die Datei &quot;demo.mpeg&quot; muss im gleichen Ordner wie Tavo liegen! </source>
        <translation>Tavo is a tool that turns positions recorded on video into pairs of data for a spreadsheet.
It deliberately does no further mathematics, so that pupils can work on the data themselves without bias.
It is simple and intuitive to use, so it suits lower secondary classes too.
Tavo runs on Linux and reads the videos itself, without other programs.
Important: the file &quot;demo.mpeg&quot; must be in the same folder as Tavo!</translation>
    </message>
    <message>
        <source>Wird ein neuer Film geladen, werden alle Init-Daten gelöscht.</source>
        <translation>Loading a new video deletes all calibration data.</translation>
    </message>
    <message>
        <source>Tavo - Video-Analyse v1
Version 1.0
Dezember 2026</source>
        <translation>Tavo - Video Analysis v1
Version 1.0
December 2026</translation>
    </message>
    <message>
        <source>Diese Fassung läuft unter Linux; Filme werden mit FFmpeg gelesen.
Die Messwerte stehen in den Exportdateien und in der Messdatei; eine
ungesicherte Messung hebt Tavo nach einem Absturz für Sie auf.</source>
        <translation>This version runs on Linux; videos are read with FFmpeg.
The measurements are kept in the export files and in the measurement file; Tavo keeps an unsaved measurement for you after a crash.</translation>
    </message>
    <message>
        <source>Viel Erfolg beim Auswerten!</source>
        <translation>Good luck with your analysis!</translation>
    </message>
    <message>
        <source>1. Filmauswahl
Tavo liest die Filme von Handys und Kameras selbst: mpeg-1 (auch im 
avi-Container), H.264, HEVC und MPEG-4 in mp4, mov, mkv und 3gp, DV, 
Windows Media, ProRes und Cinepak. 
Andere Filme müssen zuvor umgewandelt werden, was aber mit freier 
Software wie z.B. HandBrake (https://handbrake.fr) kein Problem 
darstellt.
Falls die Bildfrequenz nicht 25 fps (Frames per second) ist, kann dies hier 
noch angegeben werden. Mehr ist nicht zu tun.
Mit Messung speichern (Strg+S) wird eine Messung samt Kalibrierung in 
eine Datei geschrieben, mit Messung öffnen (Strg+O) mit ihrem Film 
wieder geladen.</source>
        <translation>1. Video
Tavo reads the videos of phones and cameras itself: MPEG-1 (also in an AVI container), H.264, HEVC and MPEG-4 in MP4, MOV, MKV and 3GP, DV, Windows Media, ProRes and Cinepak. Other videos have to be converted first, which free software such as HandBrake (https://handbrake.fr) does without trouble.
If the frame rate is not 25 fps (frames per second), enter it here. That is all there is to do.
Save measurement (Ctrl+S) writes a measurement with its calibration to a file; Open measurement (Ctrl+O) loads it again with its video.</translation>
    </message>
    <message>
        <source>2. Initialisierung
Der geladene Film kann mit Play, Pause und Stop betrachtet werden. Die 
beiden Pfeile wechseln zum nächsten Bild (zurück/vor). Die TrackBar gibt 
die relative Position an. Diese kann so auch schnell verändert werden.
Mit der Tastatur: Leertaste für den gewählten Knopf des Players, die 
Pfeiltasten wählen dort den Knopf und bewegen die TrackBar. Strg+Tab 
wechselt zum nächsten Reiter.
Vor der Bearbeitung der Daten muss eine Initialisierung vorgenommen 
werden:
Um die X- bzw. Y-Achse zu setzen, muss zunächst der entsprechende 
Button gedrückt werden. Anschließend wird mit der Maus auf eine 
beliebige Stelle auf der gewünschten Achse geklickt. Bei einer Fehlwahl 
kann dieser Vorgang beliebig oft wiederholt werden.
Zur Längeskalierung wird geschickterweise irgendwann ein Maßstab ins 
Bild gehalten. Mit Set Minimum / Set Maximum werden dann die markante 
Punkte des Maßstab ausgewählt und die zugrhörige Länge bei Distanz 
angegeben (in mm).
Stehen die Achsen im Film schräg, dreht Achsen drehen sie: danach einen 
zweiten Punkt der X-Achse anklicken oder bei Winkel den Winkel eingeben.
Die Lupe (Haken Lupe oder Taste M) zeigt die Stelle unter der Maus 
vergrößert; Alt+Pfeiltaste verschiebt ihr Fadenkreuz um ein Filmpixel.
Das Bild zu dem die Zeit t gleich null sein soll wird mit Set t=0 gewählt. Zu 
diesem Bild kann jederzeit wieder gesprungen werden.
Erst wenn die Initialisierung vollständig ist (alle Haken sind gesetzt), kann 
die Aufzeichnung beginnen.
Auf Wunsch können die Marker für die Aufzeichnung unsichtbar gemacht 
werden (zweimal auf den Button klicken).</source>
        <translation>2. Calibration
The loaded video can be watched with Play, Pause and Stop. The two arrows step to the previous or next frame. The slider shows the position in the video and moves it quickly.
With the keyboard: Space presses the chosen button of the player, the arrow keys choose the button there and move the slider. Ctrl+Tab switches to the next tab.
Before measuring, the video has to be calibrated:
To set the X or Y axis, first press its button, then click anywhere on the axis in the picture. A wrong click can be repeated as often as needed.
For the scale, hold a ruler or metre stick in the picture at some point. Scale start / Scale end then pick its two marks, and its length goes into Length (in mm).
If the axes stand slanted in the video, Rotate axes turns them: then click a second point of the X axis, or type the angle under Angle.
The magnifier (tick Magnifier or key M) shows the place under the mouse enlarged; Alt+arrow key moves its cross hairs by one video pixel.
The frame at which the time t is zero is chosen with Set t=0. You can jump back to this frame at any time.
Recording can start only when the calibration is complete (all ticks are set).
If you like, the markers can be hidden while recording (click the button twice).</translation>
    </message>
    <message>
        <source>3. Aufzeichnung
Wenn die Initialisierung vollständig ist, dann kann der dritte Reiter 
angewählt und die Aufzeichnung gestartet werden.
Auf jedem Bild wird genau einmal auf die gewünschte Position geklickt. Es 
wird dann sofort das nächste Bild gezeigt, so dass die Bewegung ohne 
Unterbrechung durchgeklickt werden kann.
Die Spur zeigt die schon angeklickten Punkte im Bild. Ein falscher Klick 
wird mit Letzten Punkt löschen (Strg+Z) zurückgenommen; Strg+Y oder 
Strg+Umschalt+Z stellt ihn wieder her.
Automatisch verfolgen (Taste A) sucht den Körper ab dem letzten Punkt 
Bild für Bild selbst; Esc, A oder ein Klick hält die Verfolgung an.
Ist sie unsicher, fragt sie unter dem Bild nach: Enter übernimmt die 
markierte Stelle, ein Klick auf den Körper setzt die richtige.
Das Diagramm (Taste D) zeigt x und y über der Zeit mit Ausgleichskurve. 
Unter dem Diagramm wird für y(t) und x(t) die Kurve gewählt: Gerade, 
Parabel, harmonische oder gedämpfte Schwingung oder exponentielle 
Annäherung. Tavo schätzt die Startwerte selbst und zeigt jeden 
Parameter mit seinem Standardfehler (z.B. T = 1,5712 s ± 0,0008 s), 
für den Zeitbereich, über den mit der Maus gezogen wird. Passt das 
Modell nicht, steht dort, dass der Fit nicht konvergiert. Eine weitere 
Größe zeigt Geschwindigkeiten, Beschleunigungen oder (mit Masse) 
Energien; ihre Werte lassen sich wie die Tabelle kopieren.
In der Tabelle kopiert Strg+C die gewählten Zeilen (sonst alle).
Abschließend sollten die Daten für die weitere Verarbeitung in einer 
Tabellenkalkulation oder Geogebra gespeichert werden.
Wird dieser Reiter verlassen, werden die Aufzeichnungsdaten für eine 
weitere Aufzeichnung gelöscht. Es erfolgt aber vorher eine 
Sicherheitsabfrage.</source>
        <translation>3. Recording
When the calibration is complete, choose the third tab to start recording.
Click the chosen position exactly once on every frame. The next frame follows at once, so the whole motion can be clicked through without a break.
The trail shows the points clicked so far in the picture. Delete last point (Ctrl+Z) takes back a wrong click; Ctrl+Y or Ctrl+Shift+Z restores it.
Track automatically (key A) follows the object frame by frame from the last point; Esc, A or a click stops tracking.
When it is unsure, it asks below the picture: Enter accepts the marked place, a click on the object sets the right one.
The diagram (key D) shows x and y against time with a fitted curve. Below the diagram, choose the curve for y(t) and x(t): straight line, parabola, harmonic or damped oscillation, or exponential approach. Tavo estimates the start values itself and shows every parameter with its standard error (e.g. T = 1.5712 s ± 0.0008 s), for the time range dragged with the mouse. If the model does not fit, it says that the fit did not converge. A further quantity shows velocities, accelerations or (with a mass) energies; their values can be copied like the table. In the table, Ctrl+C copies the selected rows (otherwise all).
Finally, save the data for a spreadsheet or GeoGebra.
Leaving this tab deletes the recorded data for a new recording, but Tavo asks first.</translation>
    </message>
    <message>
        <source>Sollen mehrere Körper gleichzeitig aufgezeichnet werden (z.B. bei der 
Impulserhaltung), dann wird zunächst ein Körper aufgezeichnet und die 
Daten gesichert. Anschließend wird unter 2. wieder zum Zeitpunkt t = 0 
gesprungen und die Aufzeichnung für den zweiten Körper wiederholt. In 
der Tabellenkalkulation können die beiden Dateien dann kombiniert 
werden.
Es geht auch in einer Aufzeichnung: Neuer Körper im Auswahlfeld über 
der Tabelle fügt einen weiteren hinzu; die Tasten 1 bis 9 wählen den 
Körper. Mit dem Haken Alle pro Bild kommt das nächste Bild erst, wenn 
auf diesem alle Körper angeklickt sind. Namen und Massen der Körper 
werden im Diagramm eingegeben; mit allen Massen zeigt es Schwerpunkt 
und Gesamtimpuls. 
Tabelle und Exporte haben dann für jeden Körper eigene 
Spalten (x1/mm, y1/mm, x2/mm, ...), in denen fehlende Punkte leer 
werden.</source>
        <translation>To record several objects (for example for conservation of momentum), first record one object and save its data. Then jump back to t = 0 under 2. and repeat the recording for the second object. The two files can then be combined in the spreadsheet.
It also works in one recording: New object in the list above the table adds another one; keys 1 to 9 choose the object. With the tick All in turn the next frame comes only when all objects have been clicked on this one. Names and masses of the objects are entered in the diagram; with all masses it shows the centre of mass and the total momentum. The table and the exports then have columns of their own for each object (x1/mm, y1/mm, x2/mm, ...), left empty where a point is missing.</translation>
    </message>
    <message>
        <source>Beim Ziehen der TrackBar zeigt das Video ein nahes Bild mit dem Hinweis 
Vorschau; das genaue Bild folgt beim Loslassen. Ein Klick auf das Video, 
während ein Bild noch geladen wird oder die Vorschau steht, wartet auf 
das genaue Bild.
Für ein Pendel wird mit Drehpunkt und einem Klick auf den Aufhängepunkt 
im Video der Drehpunkt gesetzt. Im Diagramm lässt sich dann als weitere 
Größe der Winkel φ(t) um diesen Punkt zeigen (0° senkrecht nach unten) 
und mit einem Modell fitten.</source>
        <translation>While the slider is dragged, the video shows a nearby picture marked Preview; the exact picture follows when it is released. A click on the video while a picture is still loading or the preview shows waits for the exact picture.
For a pendulum, Pivot and a click on the point it hangs from in the video set the pivot. The diagram can then show the angle φ(t) about this point (0° straight down) as a further quantity and fit it with a model.</translation>
    </message>
</context>
<context>
    <name>tavo::Measurement</name>
    <message>
        <source>Bild %1 hat keine eigene Zeit: Die Uhr des Films läuft dort rückwärts oder nennt zwei Bilder zur selben Zeit. Nichts aufgezeichnet</source>
        <translation>Frame %1 has no time of its own: the video&apos;s clock runs backwards there or gives two frames the same time. Nothing recorded</translation>
    </message>
    <message>
        <source>Der Winkel der Achsen ist keine Zahl</source>
        <translation>The angle of the axes is not a number</translation>
    </message>
    <message>
        <source>Erst die X-Achse setzen, dann die Achsen drehen</source>
        <translation>Set the X axis first, then rotate the axes</translation>
    </message>
    <message>
        <source>Der zweite Punkt der X-Achse liegt auf dem ersten: Die Achsen bleiben, wie sie sind</source>
        <translation>The second point of the X axis lies on the first: the axes stay as they are</translation>
    </message>
</context>
<context>
    <name>tavo::MeasurementDocument</name>
    <message>
        <source>Film suchen …</source>
        <translation>Find video …</translation>
    </message>
    <message>
        <source>Der Film dieser Messung (%1);;Alle Dateien (*)</source>
        <translation>The video of this measurement (%1);;All files (*)</translation>
    </message>
    <message>
        <source>%1 mit allen seinen Punkten entfernen? Das lässt sich nicht rückgängig machen.</source>
        <translation>Remove %1 with all its points? This cannot be undone.</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Beim Verlassen werden die Aufzeichnungsdaten gelöscht! Sicher?</source>
        <translation>Leaving deletes the recorded data! Are you sure?</translation>
    </message>
    <message>
        <source>Initialisierung unvollständig!</source>
        <translation>Calibration incomplete!</translation>
    </message>
    <message>
        <source>Beim Beenden werden die Aufzeichnungsdaten gelöscht! Sicher?</source>
        <translation>Quitting deletes the recorded data! Are you sure?</translation>
    </message>
</context>
<context>
    <name>tavo::MeasurementFile</name>
    <message>
        <source>Der Film „%1“ kann nicht gelesen werden</source>
        <translation>The video “%1” cannot be read</translation>
    </message>
    <message>
        <source>Diese Messung nennt keinen Film</source>
        <translation>This measurement names no video</translation>
    </message>
    <message>
        <source>Der Film „%1“ passt nicht zu dieser Messung: Größe oder Inhalt sind anders als beim Speichern</source>
        <translation>The video “%1” does not belong to this measurement: its size or content differs from when it was saved</translation>
    </message>
    <message>
        <source>Der Film „%1“ dieser Messung wurde weder unter „%2“ noch neben der Messung gefunden</source>
        <translation>The video “%1” of this measurement was found neither at “%2” nor beside the measurement</translation>
    </message>
    <message>
        <source>Die Messung „%1“ ist beschädigt oder wurde verändert: „%2“ %3</source>
        <translation>The measurement “%1” is damaged or has been changed: “%2” %3</translation>
    </message>
    <message>
        <source>fehlt</source>
        <translation>is missing</translation>
    </message>
    <message>
        <source>ist kein Abschnitt</source>
        <translation>is not a section</translation>
    </message>
    <message>
        <source>ist keine Liste</source>
        <translation>is not a list</translation>
    </message>
    <message>
        <source>hat nicht %1 Einträge</source>
        <translation>does not have %1 entries</translation>
    </message>
    <message>
        <source>ist kein Wahrheitswert</source>
        <translation>is not a truth value</translation>
    </message>
    <message>
        <source>ist kein Text</source>
        <translation>is not a text</translation>
    </message>
    <message>
        <source>ist keine ganze Zahl</source>
        <translation>is not a whole number</translation>
    </message>
    <message>
        <source>liegt nicht zwischen %1 und %2</source>
        <translation>is not between %1 and %2</translation>
    </message>
    <message>
        <source>ist keine Bildnummer von %1 bis %2</source>
        <translation>is not a frame number from %1 to %2</translation>
    </message>
    <message>
        <source>ist keine endliche Zahl in Hexadezimalschreibweise</source>
        <translation>is not a finite number in hexadecimal notation</translation>
    </message>
    <message>
        <source>ist keine Zahl doppelter Genauigkeit</source>
        <translation>is not a double-precision number</translation>
    </message>
    <message>
        <source>liegt nicht zwischen -%1 und %1</source>
        <translation>is not between -%1 and %1</translation>
    </message>
    <message>
        <source>ist kein Bruch „Zähler/Nenner“ mit einem Nenner ab 1</source>
        <translation>is not a fraction “numerator/denominator” with a denominator of at least 1</translation>
    </message>
    <message>
        <source>ist kein Dezimaltrennzeichen</source>
        <translation>is not a decimal separator</translation>
    </message>
    <message>
        <source>ist „%1“, die gespeicherten Werte ergeben aber „%2“</source>
        <translation>is “%1”, but the stored values give “%2”</translation>
    </message>
    <message>
        <source>ist keine Farbe #rrggbb</source>
        <translation>is not a colour #rrggbb</translation>
    </message>
    <message>
        <source>ist nicht größer als 0</source>
        <translation>is not greater than 0</translation>
    </message>
    <message>
        <source>Die Messung „%1“ nennt als Film „%2“; das ist keine Datei auf diesem Rechner, die Tavo öffnen darf</source>
        <translation>The measurement “%1” names the video “%2”; that is not a file on this computer that Tavo may open</translation>
    </message>
    <message>
        <source>ist kein SHA-256-Wert in Kleinbuchstaben</source>
        <translation>is not a SHA-256 value in lower case</translation>
    </message>
    <message>
        <source>Die Messung „%1“ ist beschädigt oder unvollständig: ab Zeichen %2 kein gültiges JSON</source>
        <translation>The measurement “%1” is damaged or incomplete: no valid JSON from character %2</translation>
    </message>
    <message>
        <source>Die Datei „%1“ ist keine Tavo-Messung</source>
        <translation>The file “%1” is not a Tavo measurement</translation>
    </message>
    <message>
        <source>ist keine Versionsnummer ab 1</source>
        <translation>is not a version number of at least 1</translation>
    </message>
    <message>
        <source>Die Datei wurde mit einer neueren Tavo-Version gespeichert (Dateiversion %1, dieses Tavo liest bis Version %2); bitte öffnen Sie „%3“ mit der neueren Version</source>
        <translation>The file was saved by a newer version of Tavo (file version %1, this Tavo reads up to version %2); please open “%3” with the newer version</translation>
    </message>
    <message>
        <source>ist keine Zahl einfacher Genauigkeit</source>
        <translation>is not a single-precision number</translation>
    </message>
    <message>
        <source>ist weder 0 noch 2 bis 6</source>
        <translation>is neither 0 nor 2 to 6</translation>
    </message>
    <message>
        <source>hat mehr als %1 Punkte</source>
        <translation>has more than %1 points</translation>
    </message>
    <message>
        <source>hat nicht 1 bis %1 Körper</source>
        <translation>does not have 1 to %1 objects</translation>
    </message>
    <message>
        <source>nennt keinen der Körper</source>
        <translation>names none of the objects</translation>
    </message>
    <message>
        <source>Die Messung „%1“ wurde nicht gefunden</source>
        <translation>The measurement “%1” was not found</translation>
    </message>
    <message>
        <source>„%1“ ist keine Datei</source>
        <translation>“%1” is not a file</translation>
    </message>
    <message>
        <source>Die Datei „%1“ ist größer als 64 MiB und damit keine Tavo-Messung</source>
        <translation>The file “%1” is larger than 64 MiB and so not a Tavo measurement</translation>
    </message>
    <message>
        <source>Die Messung „%1“ kann nicht gelesen werden</source>
        <translation>The measurement “%1” cannot be read</translation>
    </message>
</context>
<context>
    <name>tavo::MotionChart</name>
    <message>
        <source>Diagramm %1(t)</source>
        <translation>Diagram %1(t)</translation>
    </message>
    <message>
        <source>%1 gemessen</source>
        <translation>%1 measured</translation>
    </message>
    <message>
        <source>Schwerpunkt</source>
        <translation>Centre of mass</translation>
    </message>
</context>
<context>
    <name>tavo::NumberText</name>
    <message>
        <source>&apos; ist kein gültiger Integerwert</source>
        <translation>&apos; is not a valid whole number</translation>
    </message>
    <message>
        <source>&apos; ist kein gültiger Gleitkommawert</source>
        <translation>&apos; is not a valid decimal number</translation>
    </message>
</context>
<context>
    <name>tavo::Overlays</name>
    <message>
        <source>Gedrehte Achsen</source>
        <translation>Rotated axes</translation>
    </message>
    <message>
        <source>Gefundene Stelle</source>
        <translation>Place found</translation>
    </message>
    <message>
        <source>Lupe</source>
        <translation>Magnifier</translation>
    </message>
    <message>
        <source>Spur der Messpunkte</source>
        <translation>Trail of the measured points</translation>
    </message>
    <message>
        <source>Drehpunkt-Marke</source>
        <translation>Pivot mark</translation>
    </message>
</context>
<context>
    <name>tavo::PageControl</name>
    <message>
        <source>Seite wechseln</source>
        <translation>Switch page</translation>
    </message>
</context>
<context>
    <name>tavo::PivotControls</name>
    <message>
        <source>Drehpunkt</source>
        <translation>Pivot</translation>
    </message>
    <message>
        <source>Drehpunkt eines Pendels: danach den Aufhängepunkt im Video anklicken. Das Diagramm zeigt dann den Winkel φ(t) um ihn</source>
        <translation>Pivot of a pendulum: then click the point it hangs from in the video. The diagram then shows the angle φ(t) about it</translation>
    </message>
    <message>
        <source>Drehpunkt gesetzt</source>
        <translation>Pivot set</translation>
    </message>
</context>
<context>
    <name>tavo::QtDialogs</name>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
</context>
<context>
    <name>tavo::Recovery</name>
    <message>
        <source>Der Ordner %1 lässt sich nicht anlegen</source>
        <translation>The folder %1 cannot be created</translation>
    </message>
    <message>
        <source>Die Sicherungsdatei %1 ist gesperrt</source>
        <translation>The backup file %1 is locked</translation>
    </message>
</context>
<context>
    <name>tavo::ReportErrors</name>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Interner Fehler: %1</source>
        <translation>Internal error: %1</translation>
    </message>
    <message>
        <source>Unbekannter interner Fehler</source>
        <translation>Unknown internal error</translation>
    </message>
</context>
<context>
    <name>tavo::TMediaPlayer</name>
    <message>
        <source>Abspielen</source>
        <extracomment>Buttons of the film player.</extracomment>
        <translation>Play</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stopp</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>tavo::TavoProject</name>
    <message>
        <source>Exception %1 in Modul %2 bei %3.<byte value="xd"/>
%4%5<byte value="xd"/>
</source>
        <translation>Exception %1 in module %2 at %3.<byte value="xd"/>
%4%5<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Anwendungsfehler</source>
        <translation>Application error</translation>
    </message>
</context>
<context>
    <name>tavo::TrackingControls</name>
    <message>
        <source>Automatisch verfolgen</source>
        <translation>Track automatically</translation>
    </message>
    <message>
        <source>Taste A; anhalten mit Esc</source>
        <translation>Key A; stop with Esc</translation>
    </message>
</context>
<context>
    <name>tavo::VideoPanel</name>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <extracomment>Mark on a picture shown while the slider is dragged, until the exact one is decoded.</extracomment>
        <translation>Preview</translation>
    </message>
</context>
<context>
    <name>tavo::Workflow</name>
    <message>
        <source>Die Länge des Maßstabs (Distanz) darf nicht 0 sein.</source>
        <translation>The length of the scale (distance) must not be 0.</translation>
    </message>
</context>
</TS>
