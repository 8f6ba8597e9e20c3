#pragma once
// Brings back a recording that was cut off (the program killed, the power lost, the
// disk full): the temporary "<name>.webm.part" holds the clusters written so far
// but no duration and no index. Its packets are copied as they are (no encoding)
// into "<name>.webm", which gets both; the temporary goes only once the new file is
// complete. A temporary with nothing playable is removed. Temporaries of a
// recording still running are locked by it and left alone.
#include <QString>
#include <QStringList>

class RecordingRescue
{
public:
    enum class Outcome {
        Rescued,       // the final file is complete, the temporary is gone
        NothingToPlay, // the temporary held no picture and was removed
        NotRescued,    // the copy could not be written (a full disk): the temporary stays
        InUse,         // a running recording holds it
    };
    struct Result
    {
        Outcome outcome = Outcome::NotRescued;
        QString finalPath;
    };

    // The recording temporaries of this program in folder, oldest name first.
    static QStringList leftovers(const QString &folder);
    static Result rescue(const QString &partPath);
    // Rescues every leftover of the folders; the paths of the rescued files.
    static QStringList rescueAll(const QStringList &folders);

    // Held by a recording on its temporary for as long as it writes it (an advisory
    // lock, released by the system however the process ends). -1 when it fails.
    static int lockInUse(const QString &partPath);
    static void unlock(int handle);
};
