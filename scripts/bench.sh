#!/usr/bin/env bash
# Builds and runs the benchmarks against a private MariaDB server of their own, and ends
# with one table: each hot path's median beside the floor measured in the same run.
#   scripts/bench.sh [benchmark filter]   e.g. scripts/bench.sh EanLookup
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="$root/build"

benchmarks=()
for source in bench/*.cpp; do benchmarks+=("bench_$(basename "$source" .cpp)"); done
scripts/build.sh "${benchmarks[@]}"

dbdir="$build/bench-mariadb"
results=$(mktemp -d)
trap '"$root/scripts/mariadb-private.sh" stop "$dbdir"; rm -rf "$results"' EXIT
"$root/scripts/mariadb-private.sh" start "$dbdir"
export ZIVO_TEST_MYSQL_SOCKET="$dbdir/mysqld.sock"
export ZIVO_SOURCE_DIR="$root"
export QT_QPA_PLATFORM=offscreen

filter=${1:-.}
for program in "$build"/bench/bench_*; do
  [[ -x "$program" ]] || continue
  echo "== $(basename "$program")"
  "$program" --benchmark_filter="$filter" --benchmark_out="$results/$(basename "$program").json" \
    --benchmark_out_format=json
done

# hot path | our benchmark | floor | floor's benchmark (names without min_time, repeats, iterations
# and real_time)
ratios='shelf scan, restock line raised|ScanRestockRaisesALine|bare indexed lookup|IndexedLookup
shelf scan, 50 % line raised|ScanDestroyRaisesALine|bare indexed lookup|IndexedLookup
shelf scan, new restock line|ScanRestockMakesALine|bare indexed lookup|IndexedLookup
shelf scan typed into the screen|ScanRestockKeyByKey/watcher:1|bare Qt window|ScanKeyByKeyIntoABareWindow
picking scan with stock check|ScanWithStockCheck|bare indexed lookup|IndexedLookup
record a pick, 50 to pick|RecordOnePick/50|empty transaction|EmptyTransaction
record a pick, 200 to pick|RecordOnePick/200|empty transaction|EmptyTransaction
picking EAN lookup|EanLookupByItsTexts|bare indexed lookup|IndexedLookup
day-close scan, counted list shown|OneScan/counted:20000/differences:0|empty transaction|EmptyTransaction
day-close scan, differences shown|OneScan/counted:20000/differences:1|empty transaction|EmptyTransaction
day-close differences, nothing counted|Differences/0|the same rows read bare|DayCloseRowsReadBare
load-check scan, counted list shown|OneScan/counted:2000/tab:0|empty transaction|EmptyTransaction
load-check scan, differences shown|OneScan/counted:2000/tab:1|empty transaction|EmptyTransaction
EAN lookup|EanLookup|bare indexed lookup|IndexedLookup
highest line number|HighestLineNumber|bare indexed lookup|IndexedLookup
available stock of an article|AvailableStock|bare indexed lookup|IndexedLookup
open the whole 50,000-article list|OpenWholeArticleList|the same rows read bare|ReadTheArticlesBare
open the 50,000-article lists|OpenTheArticleLists|the same rows read bare|ArticleListsReadBare
OK for one article typed|AddOneArticleByHand|empty transaction|EmptyTransaction
Voorstel, 12 visits of 500|SuggestForTwelveVisitsOf500Articles|history read, lines written|HistoryReadAndLinesWritten
Klaar, 4 orders of 200 lines|FinishVisitOfFourLargeOrders|files and transaction|FourOrdersFilesAndOneTransaction
upload of 100 orders|UploadWaitingOrders|100 bare POSTs|PostTheSameOrderFiles
save a delivery note of 200 lines|SaveDeliveryNoteOf200Lines|lines read, PDF written|SameLinesReadAndPdfBytesWritten
delivery note on the 80 mm roll|RollPdfOf200Lines|the same note on A4|A4PdfOf200Lines
queue the mail of a signed note|QueueDeliveryNoteMailOf200Lines|empty transaction|EmptyTransaction
route of 300 shops|OpenRouteOf300Shops|the same rows read bare|RouteRowsReadBare
backup|Backup|mariadb-dump alone|DumpAlone
restore|Restore|mariadb alone|LoadDumpAlone
van stock import|BM_ImportVanStock|LOAD DATA|BM_LoadDataVanStock
assortment import|BM_ImportAssortment|LOAD DATA|BM_LoadDataAssortment
info document of 50 MB|Extract/Normal50MB|the same bytes copied|CopyTheSameBytes/Normal50MB'

# A benchmark's median in ms: of its repetitions where it repeats, else of its timed
# iterations (the counter median_ms), else the mean of its iterations.
echo
echo "== ratios to the floor (medians in ms, this run)"
cat "$results"/*.json 2>/dev/null | awk -v ratios="$ratios" '
  function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
  function ms(v, unit) { return unit == "ns" ? v / 1e6 : unit == "us" ? v / 1e3 : unit == "s" ? v * 1e3 : v }
  function median(base) {
    if ((base "_median") in real) return real[base "_median"]
    if (base in counted) return counted[base]
    if (base in real) return real[base]
    return ""
  }
  /^ *"name":/ { name = value($0); gsub(/\/min_time:[0-9.]+|\/repeats:[0-9]+|\/iterations:[0-9]+|\/real_time/, "", name) }
  /^ *"real_time":/ { time = value($0) }
  /^ *"time_unit":/ { unit = value($0) }
  /^ *"median_ms":/ { med = value($0) }
  /^ *}/ && name != "" {
    real[name] = ms(time, unit)
    if (med != "") counted[name] = med
    name = ""; med = ""
  }
  END {
    printf "%-40s %10s  %-26s %10s %8s\n", "hot path", "ours", "floor", "floor", "ratio"
    n = split(ratios, rows, "\n")
    for (i = 1; i <= n; ++i) {
      split(rows[i], f, "|")
      ours = median(f[2]); floor = median(f[4])
      if (ours == "" || floor == "") continue
      printf "%-40s %10.3f  %-26s %10.3f %8.2f\n", f[1], ours, f[3], floor, (floor > 0 ? ours / floor : 0)
    }
  }'

# Start-up beside the bare Qt window: scripts/bench-startup.sh (its own virtual display and
# application folder), its medians as four more rows: a working day's start and the first.
if [[ StartUp =~ $filter ]]; then
  env -u QT_QPA_PLATFORM scripts/bench-startup.sh 7 >"$results/startup.txt" 2>&1 || { cat "$results/startup.txt"; exit 1; }
  awk '
    /^== the first start/ { start = "first start, settings screen opening" }
    /^== a working day/ { start = "start-up to the painted main menu" }
    /^ZIVOSales:/ { ours_ms[start] = $2; ours_kb[start] = $5 }
    /^bare Qt window:/ { bare_ms[start] = $4; bare_kb[start] = $7 }
    END {
      row = "%-40s %10.3f  %-26s %10.3f %8.2f\n"
      split("start-up to the painted main menu|first start, settings screen opening", starts, "|")
      for (i = 1; i <= 2; ++i) {
        start = starts[i]
        if (ours_ms[start] == "" || bare_ms[start] == "") continue
        printf row, start, ours_ms[start], "bare Qt window", bare_ms[start], ours_ms[start] / bare_ms[start]
        printf row, start " (MB)", ours_kb[start] / 1024, "bare Qt window", bare_kb[start] / 1024,
          ours_kb[start] / bare_kb[start]
      }
    }' "$results/startup.txt"
fi
