#pragma once

class QApplication;

namespace trasovnik {

// Names the application, makes the Czech locale the default whatever the system's is, and
// loads Qt's own Czech texts so that standard dialogs and buttons speak Czech too; Enter on a
// focused push button presses it in every window.
void setUpApplication(QApplication& app);

// Before the application object is made: dates in Qt's own dialogs (the file dialog's
// "Změněno" column) follow the system locale, not the default one, so the system locale's
// dates are made Czech too.
void useCzechSystemDates();

// Icons come from the desktop's theme; where it has none (no desktop, or a theme without the
// usual names), from the Tango theme that the scripts install, not from the style's few.
void setUpIcons();

} // namespace trasovnik
