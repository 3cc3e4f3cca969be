#include "data/OdometerRun.h"

#include "data/DataSet.h"
#include "data/SearchFilter.h"
#include "data/StoreError.h"
#include "platform/CzFormat.h"
#include "platform/Prompts.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

const auto stepError = u"Chyba : Výpočet"_s;

// Detaches the after-post reaction for a scope and groups the run's writes into one
// transaction, so that a failure part-way leaves the file as it was before the run.
class RunScope
{
public:
    RunScope(DataSet& tab, const std::function<void(bool)>& attach) : m_tab(tab), m_attach(attach)
    {
        if (m_attach)
            m_attach(false);
        m_tab.disableControls();
    }
    ~RunScope()
    {
        m_tab.enableControls();
        if (m_attach)
            m_attach(true);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    DataSet& m_tab;
    const std::function<void(bool)>& m_attach;
};

class Bulk
{
public:
    explicit Bulk(DataSet& tab) : m_tab(tab) { m_tab.beginBulk(); }
    ~Bulk()
    {
        if (m_done)
            return;
        try {
            m_tab.cancelBulk();
        } catch (...) {
            // The error that ended the run is the one to report.
        }
    }
    // Posts the trip the run edited last, so that all of the run is in the transaction.
    void commit()
    {
        m_tab.checkBrowseMode();
        m_done = true;
        m_tab.endBulk();
    }
    Bulk(const Bulk&) = delete;
    Bulk& operator=(const Bulk&) = delete;

private:
    DataSet& m_tab;
    bool m_done = false;
};

} // namespace

OdometerRun::OdometerRun(DataSet& tab, Prompts& prompts,
                         std::function<bool(const QString&)> askZeroDistance,
                         std::function<void(bool)> attachAfterPost)
    : m_tab(tab), m_prompts(prompts), m_askZeroDistance(std::move(askZeroDistance)),
      m_attachAfterPost(std::move(attachAfterPost))
{}

QString OdometerRun::filterText(const QString& vehicle, QDate fromDate)
{
    QString text = u"Vozidlo='"_s + vehicle + u'\'';
    if (fromDate.isValid())
        text += u" AND Datum>="_s + search::dateConstant(fromDate);
    return text;
}

void OdometerRun::run(const Request& request)
{
    const QString message = runInScope(request);
    if (!message.isEmpty())
        m_prompts.plainMessage(message);
}

QString OdometerRun::runInScope(const Request& request)
{
    const RunScope scope(m_tab, m_attachAfterPost);
    m_tab.setFiltered(false);
    if (request.direction == Direction::None)
        return {};
    if (request.vehicle.isEmpty())
        return u"Nejprve vyberte vozidlo !"_s;
    if (const std::optional<QString> refused = applyFilter(request))
        return *refused;
    if (m_tab.isEmpty()) {
        // Editing an empty view would append a trip; nothing is to be changed.
        return u"Vozidlo "_s + request.vehicle + u" nemá v trasovníku žádné jízdy k přepočtu."_s;
    }
    Bulk bulk(m_tab);
    const QString message = request.direction == Direction::Forward ? forward(request.reading)
                                                                    : backward(request.reading);
    bulk.commit();
    return message;
}

std::optional<QString> OdometerRun::applyFilter(const Request& request)
{
    // Only a registration number that fits between quotes and a real date reach the filter,
    // so the filter always parses and no message has to show its text.
    if (!search::fitsInQuotes(request.vehicle))
        return u"Jízdy vozidla se SPZ obsahující apostrof (') nelze vybrat."_s;
    const QDate from = request.direction == Direction::Forward ? request.fromDate : QDate();
    try {
        m_tab.setFilter(filterText(request.vehicle, from));
        m_tab.setFiltered(true);
        return std::nullopt;
    } catch (const StoreError& error) {
        return u"Jízdy vozidla "_s + request.vehicle + u" se nepodařilo vybrat ("_s +
               fmt::asDetail(error.text()) + u")."_s;
    }
}

double OdometerRun::distance()
{
    return m_tab.field(u"UjetoKm").asFloat(); // empty reads as 0
}

void OdometerRun::setReading(double reading)
{
    m_tab.edit();
    m_tab.field(u"Tachometr").setAsFloat(reading);
}

bool OdometerRun::goOnPastZero()
{
    if (distance() != 0.0)
        return true;
    const QString question = u"Položka č. "_s + QString::number(m_tab.recNo()) +
                             u" nemá vyplněnou délku trasy (Ujeto km). \r\nChcete pokračovat ?"_s;
    return m_askZeroDistance && m_askZeroDistance(question);
}

QString OdometerRun::forward(double reading)
{
    int steps = 0;
    m_tab.first();
    do {
        if (!goOnPastZero())
            break;
        reading += distance();
        setReading(reading);
        m_tab.next(); // posts the reading
        if (++steps > StepLimit)
            return stepError;
    } while (!m_tab.eof());
    return u"Přepočet tachometru dokončen.\r\nStav tachometru na konci: "_s +
           fmt::formatNumber(reading, u",0.0") + u" km."_s;
}

QString OdometerRun::backward(double reading)
{
    int steps = 0;
    m_tab.last();
    for (;;) {
        if (!goOnPastZero())
            break;
        setReading(reading);
        reading -= distance();
        if (reading < 0.0) {
            return u"Chyba : Stav tachometru je před jízdou č. "_s +
                   QString::number(m_tab.recNo()) +
                   u" menší než 0. Zkontrolujte počet ujetých kilometrů v celém trasovníku."_s;
        }
        m_tab.prior(); // posts the reading
        if (m_tab.bof())
            break;
        setReading(reading);
        if (++steps > StepLimit)
            return stepError;
    }
    return u"Přepočet tachometru dokončen.\r\nPočáteční stav tachometru : "_s +
           fmt::formatNumber(reading, u",0.0") + u" km."_s;
}

} // namespace trasovnik
