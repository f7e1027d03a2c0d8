#ifndef ORVEL_IMAGELOAD_UPDATER_H
#define ORVEL_IMAGELOAD_UPDATER_H

#include <QObject>
#include <QTimer>

#include <vector>

namespace orvelImLoad {

class DecodedImage;

// Batches the repaint notices of images being decoded: an image with new lines is reported once,
// with the union of its changed lines, at the next tick of a 100 ms timer.
class Updater : public QObject {
    Q_OBJECT
public:
    static const int BucketCount = 10;
    static const int Interval = 100;

    Updater();
    ~Updater() override;

    void enqueue(DecodedImage* image);
    void forget(DecodedImage* image);

    bool isTimerActive() const { return m_timer.isActive(); }
    int timerInterval() const { return m_timer.interval(); }
    bool isQueued(const DecodedImage* image) const;

public slots:
    void pushUpdates();

private:
    bool allBucketsEmpty() const;

    QTimer m_timer;
    std::vector<DecodedImage*> m_buckets[BucketCount];
    int m_currentBucket = 0;
    std::vector<DecodedImage*>* m_flushing = nullptr;
};

} // namespace orvelImLoad

#endif
