/*
 * Collects images in a ring of buckets and flushes one bucket per timer tick. enqueue fills the
 * bucket after the current one, and pushUpdates steps to that bucket before flushing it. The timer
 * runs only while some bucket has entries.
 */
#include "imageload/updater.h"

#include "imageload/decoded_image.h"

#include <algorithm>

namespace orvelImLoad {

Updater::Updater()
    : m_timer(this)
{
    connect(&m_timer, &QTimer::timeout, this, &Updater::pushUpdates);
}

Updater::~Updater() = default;

void Updater::enqueue(DecodedImage* image)
{
    m_buckets[(m_currentBucket + 1) % BucketCount].push_back(image);
    // A running timer is not restarted, as that would put off the tick with each new image.
    if (!m_timer.isActive())
        m_timer.start(Interval);
}

void Updater::forget(DecodedImage* image)
{
    // Entries are nulled, not erased, because pushUpdates is still walking this vector by index.
    if (m_flushing)
        std::replace(m_flushing->begin(), m_flushing->end(), image, static_cast<DecodedImage*>(nullptr));
    for (auto& bucket : m_buckets) {
        auto it = std::find(bucket.begin(), bucket.end(), image);
        if (it != bucket.end())
            bucket.erase(it);
    }
    if (allBucketsEmpty())
        m_timer.stop();
}

// The bucket being flushed is not searched, so an image counts as unqueued during its own
// flushChanges.
bool Updater::isQueued(const DecodedImage* image) const
{
    for (const auto& bucket : m_buckets) {
        if (std::find(bucket.begin(), bucket.end(), image) != bucket.end())
            return true;
    }
    return false;
}

bool Updater::allBucketsEmpty() const
{
    return std::all_of(std::begin(m_buckets), std::end(m_buckets), [](const auto& b) { return b.empty(); });
}

void Updater::pushUpdates()
{
    m_currentBucket = (m_currentBucket + 1) % BucketCount;
    // An owner's callback may queue or forget images; work on the bucket taken out of the table,
    // and skip images that were forgotten meanwhile.
    std::vector<DecodedImage*> bucket;
    bucket.swap(m_buckets[m_currentBucket]);
    m_flushing = &bucket;
    for (size_t i = 0; i < bucket.size(); ++i) {
        DecodedImage* image = bucket[i];
        if (image)
            image->flushChanges();
    }
    m_flushing = nullptr;
    if (allBucketsEmpty())
        m_timer.stop();
}

} // namespace orvelImLoad
