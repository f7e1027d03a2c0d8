// Requesting and delivering small cached objects through a document loader while the memory
// cache grows. Each iteration makes 10,000 requests spread over the objects in the cache; the
// "per_request" counter is the cost of one request with its synchronous delivery to a client
// and the client's removal (which flushes and re-enters the eviction list). It should stay flat
// from a hundred to ten thousand cached objects.

#include "loader/cache.h"
#include "loader/cached_object.h"
#include "loader/cached_script.h"
#include "loader/doc_loader.h"
#include "loader/loader.h"
#include "settings/orvel_global.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Client : public orvel::CachedObjectClient {
public:
    void notifyFinished(orvel::CachedObject*) override { ++finished; }
    int finished = 0;
};

std::vector<DOM::DOMString> s_urls;

// Fetches (through data: URLs, with the real transfer jobs) until the cache holds count objects.
void fillCache(orvel::DocLoader& docLoader, int count)
{
    for (int i = int(s_urls.size()); i < count; ++i) {
        s_urls.emplace_back(QStringLiteral("data:text/javascript,s%1()").arg(i));
        docLoader.requestScript(s_urls.back(), QString());
        if (i % 500 == 499 || i == count - 1) {
            QElapsedTimer timer;
            timer.start();
            while (orvel::Cache::loader()->numRequests(&docLoader) && timer.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
}

void BM_RequestCachedObjects(benchmark::State& state)
{
    const int cached = int(state.range(0));
    orvel::DocLoader docLoader(nullptr, nullptr);
    // Reuse what is cached; the per-document reload rules are measured elsewhere.
    docLoader.setCachePolicy(1);
    fillCache(docLoader, cached);
    if (orvel::Cache::objectCount() < cached) {
        state.SkipWithError("the cache did not fill");
        return;
    }
    constexpr int requestsPerIteration = 10000;
    Client client;
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < requestsPerIteration; ++i) {
            orvel::CachedScript* script = docLoader.requestScript(s_urls[size_t(next)], QString());
            script->addClient(&client);
            script->removeClient(&client);
            if (++next == cached)
                next = 0;
        }
    }
    if (client.finished != int(state.iterations()) * requestsPerIteration)
        state.SkipWithError("a request was not delivered at once");
    state.counters["cached_objects"] = double(orvel::Cache::objectCount());
    state.counters["per_request"] = benchmark::Counter(
        double(state.iterations()) * requestsPerIteration, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same request over and over while the cache holds more and more objects: what the cache's
// own structures cost as they grow, without the memory traffic of touching every object in turn.
void BM_RequestOneObjectOfMany(benchmark::State& state)
{
    const int cached = int(state.range(0));
    orvel::DocLoader docLoader(nullptr, nullptr);
    docLoader.setCachePolicy(1);
    fillCache(docLoader, cached);
    Client client;
    const DOM::DOMString url = s_urls[size_t(cached / 2)];
    for (auto _ : state) {
        orvel::CachedScript* script = docLoader.requestScript(url, QString());
        script->addClient(&client);
        script->removeClient(&client);
    }
    state.counters["cached_objects"] = double(orvel::Cache::objectCount());
}

} // namespace

// Interleaved, so that both curves are taken at each size while the cache grows.
BENCHMARK(BM_RequestOneObjectOfMany)->Arg(100);
BENCHMARK(BM_RequestCachedObjects)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestOneObjectOfMany)->Arg(300);
BENCHMARK(BM_RequestCachedObjects)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestOneObjectOfMany)->Arg(1000);
BENCHMARK(BM_RequestCachedObjects)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestOneObjectOfMany)->Arg(3000);
BENCHMARK(BM_RequestCachedObjects)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestOneObjectOfMany)->Arg(10000);
BENCHMARK(BM_RequestCachedObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    OrvelGlobal global;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
