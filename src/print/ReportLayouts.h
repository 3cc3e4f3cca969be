#pragma once

#include "print/ReportLayout.h"

#include <QByteArray>
#include <QDate>

// The six reports of the application. The print commands change the variable elements of a
// copy: the labels "title", "monthCaption"/"month", "yearCaption"/"year", "period",
// "vehicle" and "spz" of the logbooks and the column "remark"; "period" of the fuel
// purchases; "vehicleCaption"/"vehicle", "year" and the cells tagged 1 to 65 of the yearly
// sums (five to a line: km, fare, meal allowance, other costs, total); the footer label
// "head" of the logbooks. Every report has the label "page", "Strana n z m".
namespace trasovnik::report {

Layout TRepOne();     // logbook of one vehicle
Layout TRepMore();    // logbook of all vehicles
Layout TRepResults(); // yearly sums by month
Layout TRepCars();    // list of vehicles
Layout TRepNakupy();  // list of fuel purchases
Layout TRepRidici();  // list of drivers

// "Leden" … "Prosinec" for 1 … 12.
QString monthName(int month);

// "Období: 01.03.2025 – 31.03.2025", the label "period" of a report of a period.
QString periodText(QDate first, QDate last);

// The footer line of a printed logbook, "Otisk knihy jízd: " and the head of the logbook's
// history in hex, so that a printout can be matched to the file it was printed from. Both
// logbooks carry it as the footer label "head", hidden until setHead shows it; the tax
// office's logbook places the same label on its pages. headText is empty without a history,
// and setHead hides the label then.
Label headLabel(double width);
QString headText(const QByteArray& head);
void setHead(Layout& layout, const QByteArray& head);

// The remark column of a logbook: the note, or with the odometer option the odometer after
// the trip, right-aligned under "Tachometr po".
void setRemarkColumn(Layout& layout, bool odometer);

} // namespace trasovnik::report
