#pragma once

#include "data/DataSet.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace trasovnik {

// Writes the image of an open table on a thread of its own. The thread reads the table's
// records, order and texts while the table does not change them: the table calls
// stopReading before any change, and the image is given up if the thread had not read
// everything by then. What is read is of the file as stamped, so once read, the image is
// completed and moved into place whatever the table does next.
class DataSet::ImageKeeper
{
public:
    ImageKeeper(const DataSet& table, QString path, const TableStamp& stamp);
    // Waits for the thread.
    ~ImageKeeper();
    ImageKeeper(const ImageKeeper&) = delete;
    ImageKeeper& operator=(const ImageKeeper&) = delete;

    // When it returns, the thread reads nothing of the table any more.
    void stopReading();
    // Whether the thread has ended.
    bool hasEnded();
    // Waits for the thread to end: the stamp of the image it kept, none when it kept none.
    std::optional<TableStamp> finish();

private:
    void run(const DataSet& table, const QString& path);

    const TableStamp m_stamp;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reading = true; // under m_mutex
    bool m_ended = false;  // under m_mutex
    bool m_kept = false;   // the thread's until it ends
    std::thread m_thread;  // last: started when everything above is ready
};

} // namespace trasovnik
