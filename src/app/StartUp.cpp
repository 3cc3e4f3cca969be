#include "app/StartUp.h"

#include "app/TForm1.h"
#include "app/TResults.h"
#include "entry/TDefaultF.h"
#include "entry/TOptions.h"
#include "entry/TPridat.h"
#include "logs/TNakupPHM.h"
#include "logs/TNakupPridat.h"
#include "logs/TOpravy.h"
#include "logs/TOpravyPridat.h"
#include "tables/TCasteJizdy.h"
#include "tables/TCenyPHmot.h"
#include "tables/TDatum.h"
#include "tables/TKalendar.h"
#include "tables/TObce.h"
#include "tables/TObceFrm.h"
#include "tables/TSeznamRidicu.h"
#include "tables/TStravne.h"
#include "tables/TUcely.h"
#include "tables/TVozidla.h"
#include "tables/TVzdalenost.h"
#include "tables/TZakladniNahrady.h"

namespace trasovnik {

QList<int> StartUp::dialogSteps()
{
    return {10, 15, 20, 25, 30, 40, 40, 50, 60, 68, 75, 80, 90, 95, 100};
}

bool StartUp::run(TForm1& form, int screenWidth, const Progress& progress)
{
    if (!form.prepare(screenWidth))
        return false;
    DataModule& data = form.data();
    // The dialogs kept for the run are made here in groups, each group followed by the
    // splash's progress; the steps without a dialog keep the splash moving at an even pace.
    // Dialogs made at their first use (search, go to a trip, range delete) and the question
    // dialogs (made per question) are not made here.

    // The defaults, the meal-rate editor, the municipalities.
    form.setDefaultsDialog(new TDefaultF(form.registry(), data.Cars, data.Ridici, &form));
    auto* mealRates = new TStravne(data.StravneTAB, form.prompts(), &form);
    auto* municipalities = new TObceFrm(data.Mesta, form.prompts(), &form);
    progress(10);
    // The calendar.
    auto* calendar = new TKalendar(&form);
    progress(15);
    progress(20);
    progress(25);
    // The totals, the repair log and its entry.
    form.setResultsWindow(new TResults(data.Tab, form.registry(), &form));
    auto* repairEntry = new TOpravyPridat(data, form.prompts(), &form);
    auto* repairs = new TOpravy(data.OpravyTab, *repairEntry, form.prompts(), &form);
    progress(30);
    progress(40);
    progress(40);
    // The vehicles and the drivers.
    auto* vehicles = new TVozidla(data, form.prompts(), &form);
    auto* drivers = new TSeznamRidicu(data.Ridici, form.prompts(), &form);
    vehicles->setDriversDialog(drivers);
    progress(50);
    // The frequent routes and the distance dialog.
    auto* frequentRoutes = new TCasteJizdy(data.Used, data.Tab, form.prompts(), &form);
    auto* distanceDialog = new TVzdalenost(&form);
    form.setRouteDialogs({municipalities, frequentRoutes, calendar});
    progress(60);
    // The purposes, the date dialog, the fuel prices.
    auto* purposes = new TUcely(form.prompts(), &form);
    auto* datePicker = new TDatum(&form);
    auto* fuelPrices = new TCenyPHmot(data.Ceny, form.prompts(), &form);
    progress(68);
    // The basic rates, the fuel-purchase log and its entry.
    auto* basicRates = new TZakladniNahrady(data.Zakladni, form.prompts(), &form);
    form.setReferenceDialogs({vehicles, drivers, fuelPrices, basicRates, mealRates});
    auto* fuelEntry = new TNakupPridat(data, form.prompts(), &form);
    auto* fuel = new TNakupPHM(data.Nakup, *fuelEntry, form.prompts(), &form);
    progress(75);
    // The options, then the trip form, which reads them from the start, and the route builder.
    form.setOptionsDialog(new TOptions(form.options(), form.registry(), form.prompts(), &form));
    auto* tripForm =
        new TPridat({data, form, form.prompts(), form.registry(), form.options(),
                     *form.defaultsDialog(), form.referenceEditors(), *datePicker, *distanceDialog},
                    &form);
    form.setTripForm([tripForm](TripFormMode mode) { tripForm->showModal(mode); });
    auto* routeBuilder = new TObce(data.Mesta, data.Tab, form.prompts(), &form);
    tripForm->setDialogs({
        [vehicles] { vehicles->open(); },
        [drivers] { drivers->exec(); },
        [fuelPrices] { fuelPrices->open(); },
        [basicRates] { basicRates->open(); },
        [purposes](const QStringList& list, TripFormDialogs::HandBack handBack,
                   TripFormDialogs::Pick pick) {
            purposes->showModal(list, std::move(handBack), std::move(pick));
        },
        [routeBuilder] {
            routeBuilder->setCalledFromTrip(true);
            routeBuilder->exec();
        },
        [frequentRoutes] {
            frequentRoutes->setCalledFromTrip(true);
            frequentRoutes->exec();
            frequentRoutes->setCalledFromTrip(false);
        },
        [fuel] { fuel->showOverModal(); },
    });
    routeBuilder->setDistanceDialog([tripForm] { tripForm->askDistance(); });
    frequentRoutes->setRouteListSink(
        [tripForm](const QStringList& routes) { tripForm->setRouteItems(routes); });
    form.setLogWindows({fuel, fuelEntry, repairs, repairEntry});
    progress(80);
    progress(90);
    progress(95);
    progress(100);
    return true;
}

} // namespace trasovnik
