// XML documents read into tables: the time of a load and the memory the
// tables keep, per byte of text ("bytes_per_text_byte"), for flat tables of
// the smallest elements and for string-table lines. Memory is counted by
// this program's own operator new (live bytes after the load, as malloc
// hands them out, the reader's tree already gone). The game's own string
// tables are measured the same way.
#include "game/localisation/StringTables.h"
#include "platform/xml/XmlDocument.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<long long> liveBytes{0};

}  // namespace

// Counting allocation: what malloc really hands out for each request.
void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  liveBytes += static_cast<long long>(malloc_usable_size(p));
  return p;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  liveBytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);  // NOLINT: this program's operator new takes its memory from malloc
}

void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

const char* const kElements[] = {
    "<a/>",
    "<a>x</a>",
    "<Line text=\"Key\"><en>Play</en><cn>\xe5\xbc\x80\xe5\xa7\x8b\xe6\xb8\xb8\xe6\x88\x8f</cn></Line>",
};

std::string FlatTable(int kind, int count) {
  std::string text = "<r>";
  for (int i = 0; i < count; ++i) text += kElements[kind];
  return text + "</r>";
}

void MeasureLoads(benchmark::State& state, const std::string& text) {
  long long kept = 0;
  if (text.empty()) {
    state.SkipWithError("no text");
    return;
  }
  bool ok = true;
  for (auto _ : state) {
    platform::xml::XmlDocument doc;
    const long long before = liveBytes.load();
    ok = doc.Load(text) && ok;
    kept = liveBytes.load() - before;
    benchmark::DoNotOptimize(ok);
  }
  if (!ok) {
    state.SkipWithError("the text did not load");
    return;
  }
  state.counters["bytes_per_text_byte"] = static_cast<double>(kept) / static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_FlatTable(benchmark::State& state) {
  MeasureLoads(state, FlatTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_FlatTable)->ArgsProduct({{0, 1, 2}, {100000}})->Unit(benchmark::kMillisecond);

// 0: the main table "loc", 1: the extension "user_loc".
void BM_ShippedStringTable(benchmark::State& state) {
  MeasureLoads(state, std::string(game::localisation::StringTableText(state.range(0) == 0 ? "loc" : "user_loc")));
}
BENCHMARK(BM_ShippedStringTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
