<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About tessarin</source>
        <translation>Über tessarin</translation>
    </message>
    <message>
        <source>tessarin Version %1</source>
        <translation>tessarin Version %1</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 Vantrel</source>
        <translation>Copyright (C) 2026 Vantrel</translation>
    </message>
    <message>
        <source>For more information about tessarin, visit&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;</source>
        <translation>Mehr über tessarin erfahren Sie unter&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CBaseDocument</name>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
</context>
<context>
    <name>CClassFilePane</name>
    <message>
        <source>Class File</source>
        <translation>Klassendatei</translation>
    </message>
    <message>
        <source>This class file is damaged:</source>
        <translation>Diese Klassendatei ist beschädigt:</translation>
    </message>
</context>
<context>
    <name>CClassTreeModel</name>
    <message>
        <source>  (release %1)</source>
        <translation>  (Release %1)</translation>
    </message>
    <message>
        <source>(default package)</source>
        <translation>(Standardpaket)</translation>
    </message>
</context>
<context>
    <name>CClassesPane</name>
    <message>
        <source>Classes</source>
        <translation>Klassen</translation>
    </message>
    <message>
        <source>Filter classes</source>
        <translation>Klassen filtern</translation>
    </message>
    <message>
        <source>1 class</source>
        <translation>1 Klasse</translation>
    </message>
    <message>
        <source>%1 classes</source>
        <translation>%1 Klassen</translation>
    </message>
    <message>
        <source>%1 of %2 classes</source>
        <translation>%1 von %2 Klassen</translation>
    </message>
</context>
<context>
    <name>CCodePane</name>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>(no code)</source>
        <translation>(kein Code)</translation>
    </message>
    <message>
        <source>This method&apos;s code is damaged:</source>
        <translation>Der Code dieser Methode ist beschädigt:</translation>
    </message>
    <message>
        <source>the code of method %1 cannot be decoded to its end; the &quot;error at&quot; lines say where</source>
        <translation>der Code von Methode %1 lässt sich nicht bis zu seinem Ende dekodieren; die Zeilen „error at“ sagen, wo</translation>
    </message>
</context>
<context>
    <name>CCommandTable</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open an existing document</source>
        <translation>Ein vorhandenes Dokument öffnen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <source>Reload the current class</source>
        <translation>Die aktuelle Klasse neu laden</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Co&amp;mpare With...</source>
        <translation>&amp;Vergleichen mit...</translation>
    </message>
    <message>
        <source>Compare the class shown with an older one: what was removed, added or changed</source>
        <translation>Die angezeigte Klasse mit einer älteren vergleichen: was entfernt, hinzugefügt oder geändert wurde</translation>
    </message>
    <message>
        <source>Compare With</source>
        <translation>Vergleichen mit</translation>
    </message>
    <message>
        <source>&amp;End Comparison</source>
        <translation>Vergleich &amp;aufheben</translation>
    </message>
    <message>
        <source>Show the class on its own again</source>
        <translation>Die Klasse wieder allein anzeigen</translation>
    </message>
    <message>
        <source>End Comparison</source>
        <translation>Vergleich aufheben</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Print the active document</source>
        <translation>Das aktive Dokument drucken</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>&amp;Seitenansicht</translation>
    </message>
    <message>
        <source>Display full pages</source>
        <translation>Ganze Seiten anzeigen</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Seitenansicht</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>Drucker&amp;einrichtung...</translation>
    </message>
    <message>
        <source>Change the printer and printing options</source>
        <translation>Drucker und Druckoptionen ändern</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Zuletzt geöffnete Datei</translation>
    </message>
    <message>
        <source>Open this class</source>
        <translation>Diese Klasse öffnen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit the application</source>
        <translation>Die Anwendung beenden</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy the selected member or header text to the clipboard</source>
        <translation>Das ausgewählte Element oder den Kopftext in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy &amp;Declaration</source>
        <translation>&amp;Deklaration kopieren</translation>
    </message>
    <message>
        <source>Copy the declaration of the selected member or the class</source>
        <translation>Die Deklaration des ausgewählten Elements oder der Klasse kopieren</translation>
    </message>
    <message>
        <source>Copy Declaration</source>
        <translation>Deklaration kopieren</translation>
    </message>
    <message>
        <source>&amp;Filter Members</source>
        <translation>Elemente &amp;filtern</translation>
    </message>
    <message>
        <source>Show only the members that contain the text typed</source>
        <translation>Nur die Elemente zeigen, die den eingegebenen Text enthalten</translation>
    </message>
    <message>
        <source>Filter members</source>
        <translation>Elemente filtern</translation>
    </message>
    <message>
        <source>Find in &amp;Archive...</source>
        <translation>Im &amp;Archiv suchen...</translation>
    </message>
    <message>
        <source>Find names, strings or references in every class of the archive or folder of this class</source>
        <translation>Namen, Zeichenketten oder Verweise in jeder Klasse des Archivs oder Ordners dieser Klasse suchen</translation>
    </message>
    <message>
        <source>Find in Archive</source>
        <translation>Im Archiv suchen</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Symbolleiste</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>Die Symbolleiste ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Toggle ToolBar</source>
        <translation>Symbolleiste ein/aus</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>S&amp;tatusleiste</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>Die Statusleiste ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Toggle StatusBar</source>
        <translation>Statusleiste ein/aus</translation>
    </message>
    <message>
        <source>&amp;Full names</source>
        <translation>&amp;Vollständige Namen</translation>
    </message>
    <message>
        <source>View/Hide the full class names</source>
        <translation>Die vollständigen Klassennamen zeigen oder verbergen</translation>
    </message>
    <message>
        <source>Hide names</source>
        <translation>Namen verbergen</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Show or hide what the class or the selected member declares</source>
        <translation>Ein- oder ausblenden, was die Klasse oder das ausgewählte Element deklariert</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>&amp;Hide Generated Members</source>
        <translation>&amp;Generierte Elemente ausblenden</translation>
    </message>
    <message>
        <source>Show or hide the members the compiler generated</source>
        <translation>Die vom Compiler erzeugten Elemente ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Hide generated members</source>
        <translation>Generierte Elemente ausblenden</translation>
    </message>
    <message>
        <source>Differences O&amp;nly</source>
        <translation>&amp;Nur Unterschiede</translation>
    </message>
    <message>
        <source>Show or hide the rows a comparison finds the same</source>
        <translation>Die Zeilen ein- oder ausblenden, die ein Vergleich gleich findet</translation>
    </message>
    <message>
        <source>Differences only</source>
        <translation>Nur Unterschiede</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ve&amp;rgrößern</translation>
    </message>
    <message>
        <source>Show the form larger</source>
        <translation>Das Formular größer anzeigen</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Verk&amp;leinern</translation>
    </message>
    <message>
        <source>Show the form smaller</source>
        <translation>Das Formular kleiner anzeigen</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>Show the form at its own size</source>
        <translation>Das Formular in seiner eigenen Größe anzeigen</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>C&amp;lasses</source>
        <translation>&amp;Klassen</translation>
    </message>
    <message>
        <source>Show or hide the classes of the archive, image or folder opened</source>
        <translation>Die Klassen des geöffneten Archivs, Images oder Ordners ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Classes</source>
        <translation>Klassen</translation>
    </message>
    <message>
        <source>Cod&amp;e</source>
        <translation>&amp;Code</translation>
    </message>
    <message>
        <source>Show or hide the code of the current method</source>
        <translation>Den Code der aktuellen Methode ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>&amp;Constant Pool</source>
        <translation>Konstanten&amp;pool</translation>
    </message>
    <message>
        <source>Show or hide the constant pool of the class</source>
        <translation>Den Konstantenpool der Klasse ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Constant Pool</source>
        <translation>Konstantenpool</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>Show the class shown before this one</source>
        <translation>Die vor dieser angezeigte Klasse anzeigen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>Show the class shown after this one</source>
        <translation>Die nach dieser angezeigte Klasse anzeigen</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Super Class</source>
        <translation>&amp;Oberklasse</translation>
    </message>
    <message>
        <source>Show the super class of the class shown</source>
        <translation>Die Oberklasse der angezeigten Klasse anzeigen</translation>
    </message>
    <message>
        <source>Super Class</source>
        <translation>Oberklasse</translation>
    </message>
    <message>
        <source>&amp;About tessarin...</source>
        <translation>&amp;Info über tessarin...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright</source>
        <translation>Programminformationen, Versionsnummer und Copyright anzeigen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>So&amp;urce</source>
        <translation>&amp;Quelltext</translation>
    </message>
    <message>
        <source>Show or hide the class as Java source</source>
        <translation>Die Klasse als Java-Quelltext ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelltext</translation>
    </message>
    <message>
        <source>Class File</source>
        <translation>Klassendatei</translation>
    </message>
    <message>
        <source>Show or hide the whole class file as javap -v writes it</source>
        <translation>Die ganze Klassendatei, wie javap -v sie schreibt, zeigen oder ausblenden</translation>
    </message>
</context>
<context>
    <name>CDamageNotice</name>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
</context>
<context>
    <name>CDetailsPane</name>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Declaration:</source>
        <translation>Deklaration:</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Java Release:</source>
        <translation>Java-Release:</translation>
    </message>
    <message>
        <source>Source File:</source>
        <translation>Quelldatei:</translation>
    </message>
    <message>
        <source>Signature:</source>
        <translation>Signatur:</translation>
    </message>
    <message>
        <source>Record Components:</source>
        <translation>Record-Komponenten:</translation>
    </message>
    <message>
        <source>Permitted Subclasses:</source>
        <translation>Zugelassene Unterklassen:</translation>
    </message>
    <message>
        <source>Nest Host:</source>
        <translation>Nest-Host:</translation>
    </message>
    <message>
        <source>Nest Members:</source>
        <translation>Nest-Mitglieder:</translation>
    </message>
    <message>
        <source>Enclosing Method:</source>
        <translation>Umgebende Methode:</translation>
    </message>
    <message>
        <source>Inner Classes:</source>
        <translation>Innere Klassen:</translation>
    </message>
    <message>
        <source>Module:</source>
        <translation>Modul:</translation>
    </message>
    <message>
        <source>Descriptor:</source>
        <translation>Deskriptor:</translation>
    </message>
    <message>
        <source>Flags:</source>
        <translation>Flags:</translation>
    </message>
    <message>
        <source>Generated:</source>
        <translation>Generiert:</translation>
    </message>
    <message>
        <source>Constant Value:</source>
        <translation>Konstanter Wert:</translation>
    </message>
    <message>
        <source>Default:</source>
        <translation>Standardwert:</translation>
    </message>
    <message>
        <source>(unnamed)</source>
        <translation>(unbenannt)</translation>
    </message>
    <message>
        <source>Parameters:</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>This class&apos;s attributes are damaged:</source>
        <translation>Attribute dieser Klasse sind beschädigt:</translation>
    </message>
</context>
<context>
    <name>CFindPane</name>
    <message>
        <source>1 match</source>
        <translation>1 Treffer</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 Treffer</translation>
    </message>
    <message>
        <source>1 class</source>
        <translation>1 Klasse</translation>
    </message>
    <message>
        <source>%1 classes</source>
        <translation>%1 Klassen</translation>
    </message>
    <message>
        <source>Find in Archive</source>
        <translation>Im Archiv suchen</translation>
    </message>
    <message>
        <source>Find in the archive of this class</source>
        <translation>Im Archiv dieser Klasse suchen</translation>
    </message>
    <message>
        <source>Names</source>
        <translation>Namen</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Zeichenketten</translation>
    </message>
    <message>
        <source>References</source>
        <translation>Verweise</translation>
    </message>
    <message>
        <source>Names of classes and members, String constants, or the classes that use a class or a member (named in full, as java.lang.String.length)</source>
        <translation>Namen von Klassen und Elementen, String-Konstanten oder die Klassen, die eine Klasse oder ein Element verwenden (vollständig benannt, wie java.lang.String.length)</translation>
    </message>
    <message>
        <source>&amp;Ignore case</source>
        <translation>&amp;Groß-/Kleinschreibung ignorieren</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>%v of %m classes</source>
        <translation>%v von %m Klassen</translation>
    </message>
    <message>
        <source>Open a class to search where it is</source>
        <translation>Öffnen Sie eine Klasse, um dort zu suchen, wo sie liegt</translation>
    </message>
    <message>
        <source>Cannot search %1: %2</source>
        <translation>%1 kann nicht durchsucht werden: %2</translation>
    </message>
    <message>
        <source>%v of %m class</source>
        <translation>%v von %m Klasse</translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation>Suche läuft...</translation>
    </message>
    <message>
        <source>Stopped at the first %1</source>
        <translation>Angehalten nach den ersten %1</translation>
    </message>
    <message>
        <source>Searching... %1 so far</source>
        <translation>Suche läuft... bisher %1</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>Angehalten: %1</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>%1, after %2 of %3</source>
        <translation>%1, nach %2 von %3</translation>
    </message>
    <message>
        <source>; 1 class could not be searched in full</source>
        <translation>; 1 Klasse konnte nicht vollständig durchsucht werden</translation>
    </message>
    <message>
        <source>; %1 classes could not be searched in full</source>
        <translation>; %1 Klassen konnten nicht vollständig durchsucht werden</translation>
    </message>
    <message>
        <source>; 1 class is damaged</source>
        <translation>; 1 Klasse ist beschädigt</translation>
    </message>
    <message>
        <source>; %1 classes are damaged</source>
        <translation>; %1 Klassen sind beschädigt</translation>
    </message>
</context>
<context>
    <name>CFindResultModel</name>
    <message>
        <source>Class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>Treffer</translation>
    </message>
</context>
<context>
    <name>CFormClassView</name>
    <message>
        <source>This class</source>
        <translation>Diese Klasse</translation>
    </message>
    <message>
        <source>Interfaces</source>
        <translation>Schnittstellen</translation>
    </message>
    <message>
        <source>Class Name:</source>
        <translation>Klassenname:</translation>
    </message>
    <message>
        <source>Class Name</source>
        <translation>Klassenname</translation>
    </message>
    <message>
        <source>Super Class:</source>
        <translation>Oberklasse:</translation>
    </message>
    <message>
        <source>Super Class</source>
        <translation>Oberklasse</translation>
    </message>
    <message>
        <source>Class Size:</source>
        <translation>Klassengröße:</translation>
    </message>
    <message>
        <source>Class Size</source>
        <translation>Klassengröße</translation>
    </message>
    <message>
        <source>Access:</source>
        <translation>Zugriff:</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Zugriff</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Elemente</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Symbolleiste</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Zuletzt geöffnete Datei</translation>
    </message>
</context>
<context>
    <name>CMemberListModel</name>
    <message>
        <source>Generated by the compiler (%1)</source>
        <translation>Vom Compiler erzeugt (%1)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>COneDocumentTemplate</name>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
</context>
<context>
    <name>CPaneFindBar</name>
    <message>
        <source>Find in the pane</source>
        <translation>Im Bereich suchen</translation>
    </message>
    <message>
        <source>Ignore case</source>
        <translation>Groß-/Kleinschreibung ignorieren</translation>
    </message>
    <message>
        <source>no match</source>
        <translation>kein Treffer</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 Treffer</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 Treffer</translation>
    </message>
</context>
<context>
    <name>CPoolListModel</name>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
</context>
<context>
    <name>CPoolPane</name>
    <message>
        <source>Constant Pool</source>
        <translation>Konstantenpool</translation>
    </message>
    <message>
        <source>Filter entries</source>
        <translation>Einträge filtern</translation>
    </message>
    <message>
        <source>This constant pool is damaged:</source>
        <translation>Dieser Konstantenpool ist beschädigt:</translation>
    </message>
</context>
<context>
    <name>CSourcePane</name>
    <message>
        <source>Source</source>
        <translation>Quelltext</translation>
    </message>
    <message>
        <source>Writing the source...</source>
        <translation>Der Quelltext wird geschrieben...</translation>
    </message>
    <message>
        <source>%1 not decompiled: %2</source>
        <translation>%1 nicht dekompiliert: %2</translation>
    </message>
    <message>
        <source>Not decompiled: %1</source>
        <translation>Nicht dekompiliert: %1</translation>
    </message>
</context>
<context>
    <name>CTessarinApp</name>
    <message>
        <source>Java Class (*.class)</source>
        <translation>Java-Klasse (*.class)</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Java Archive (*.jar;*.war;*.ear;*.zip;*.jmod)</source>
        <translation>Java-Archiv (*.jar;*.war;*.ear;*.zip;*.jmod)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>%1 holds no class %2: name the class as ARCHIVE!/ENTRY</source>
        <translation>%1 enthält keine Klasse %2: nennen Sie die Klasse als ARCHIV!/EINTRAG</translation>
    </message>
</context>
<context>
    <name>CTessarinDoc</name>
    <message>
        <source>name the class inside the archive as ARCHIVE!/ENTRY</source>
        <translation>nennen Sie die Klasse im Archiv als ARCHIV!/EINTRAG</translation>
    </message>
    <message>
        <source>it holds many classes: open it to pick one</source>
        <translation>es enthält viele Klassen: öffnen Sie es, um eine zu wählen</translation>
    </message>
    <message>
        <source>not enough memory to read it</source>
        <translation>nicht genug Speicher, um es zu lesen</translation>
    </message>
    <message>
        <source>%1 is not a class file</source>
        <translation>%1 ist keine Klassendatei</translation>
    </message>
    <message>
        <source>%1 is damaged: showing what was decoded before byte %2 (%3)</source>
        <translation>%1 ist beschädigt: angezeigt wird, was vor Byte %2 dekodiert wurde (%3)</translation>
    </message>
    <message>
        <source>Comparing with %1</source>
        <translation>Vergleich mit %1</translation>
    </message>
    <message>
        <source>the old </source>
        <translation>das alte </translation>
    </message>
    <message>
        <source>%1 (comparing with %2)</source>
        <translation>%1 (Vergleich mit %2)</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>the JDK (none found: set JAVA_HOME)</source>
        <translation>dem JDK (keines gefunden: setzen Sie JAVA_HOME)</translation>
    </message>
    <message>
        <source>the JDK</source>
        <translation>dem JDK</translation>
    </message>
    <message>
        <source>%1 is not in %2</source>
        <translation>%1 ist nicht in %2</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: %2 (and %3 more)</source>
        <translation>%1 ist beschädigt: %2 (und %3 weitere)</translation>
    </message>
</context>
</TS>
