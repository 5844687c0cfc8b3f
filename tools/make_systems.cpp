// Makes data/Korvella.dat, the shipped precomputed systems: for each guarantee N-1 to N-3 and
// each number of trebles and doubles, a small set of single grids such that every single grid
// of the full system lies within the level of one of them (a covering code over a space of
// ternary and binary coordinates). The constructions live in tools/systems/.
//
// The file being replaced is the floor: a cell keeps the smaller of what this run finds and
// what the file holds. Every stored system is checked point by point before it is written, and
// the written file is read back through CSystemsLibrary and checked again.
//
// Run by hand:  make_systems [output] [--threads N] [--seconds S] [--cells LIST] [--known]
//                            [--state PATH] [--resume] [--quick] [--seed N] [--searches LIST]
//   --cells N-1:6T6D,N-3:13T0D   search only those cells (the others keep their sizes)
//   --known                      search only the cells the public tables give
//   --state PATH --resume        every result goes to PATH as it is found; --resume reads it
//                                back and skips the cells it lists as done
//   --searches maps,fibres,orbits,grids   which searches run on each cell (all by default):
//                                check maps (columns searched, then random ones), random maps
//                                with small fibres, unions of orbits of a permutation group,
//                                the exchange search over the grids
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "systems/amalgamated_search.h"
#include "systems/best_known.h"
#include "systems/column_search.h"
#include "systems/cover_space.h"
#include "systems/cover_table.h"
#include "systems/direct_sum.h"
#include "systems/local_search.h"
#include "systems/exchange_search.h"
#include "systems/fibre_exchange.h"
#include "systems/matrix_method.h"
#include "systems/orbit_search.h"
#include "systems/systems_file.h"
#include "systems/ternary_codes.h"

using namespace systems;

namespace {

// The file's limits: 1000 entries and every grid within the 2 MiB the library reads.
constexpr int64_t kGridBudget = 520000;
constexpr int64_t kMaxEntryGrids = 200000;
// Spaces larger than this are left to the matrix method and the sums.
constexpr int64_t kGridSearchLimit = 1600000;
// The orbit search numbers every grid and lists a ball per orbit.
constexpr int64_t kOrbitSpaceLimit = 1600000;
constexpr int64_t kFewestOrbits = 48;
// Up to 12000 orbits: several of the best covers at N-3 came from groups of 9000 to 12000.
constexpr int64_t kMostOrbits = 12000;
// Groups of random maps: a short search each, since many groups find more than a long search
// of a few; draws whose orbits are too few or too many are thrown back.
constexpr double kRandomGroupSeconds = 3;
constexpr int kRandomGroupDraws = 100000;
// A group whose cover is within 3% of the cell's gets up to three searches 8 times as long.
constexpr double kCloseGroup = 1.03;
constexpr int kCloseGroupRetries = 3;
// The exchange search lists every ball: at most this many points in all (256 MB).
constexpr int64_t kMostListedBalls = int64_t(1) << 26;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Options {
    std::string output = "data/Korvella.dat";
    std::string state;
    bool resume = false;
    bool onlyKnown = false;
    std::set<CellKey> cells;
    int threads = 8;
    double cellSeconds = 45;  // at most per cell; cells above the tables get twice as long
    int linearTries = 2000;
    uint64_t seed = 20240611;
    bool maps = true, fibres = true, orbits = true, grids = true;
};

bool ParseCells(const std::string& list, std::set<CellKey>& cells) {
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        int r, t, d;
        if (std::sscanf(item.c_str(), "N-%d:%dT%dD", &r, &t, &d) != 3 || r < 1 || r > kMaxLevel || t < 0 || d < 0 ||
            t + d > kMaxCoords)
            return false;
        cells.insert({t, d, r});
    }
    return true;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--quick") {
            o.cellSeconds = 1;
            o.linearTries = 100;
        } else if (a == "--seconds" && more) {
            o.cellSeconds = std::atof(argv[++i]);
        } else if (a == "--threads" && more) {
            o.threads = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--seed" && more) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--state" && more) {
            o.state = argv[++i];
        } else if (a == "--resume") {
            o.resume = true;
        } else if (a == "--known") {
            o.onlyKnown = true;
        } else if (a == "--searches" && more) {
            const std::string list = std::string(",") + argv[++i] + ",";
            o.maps = list.find(",maps,") != std::string::npos;
            o.fibres = list.find(",fibres,") != std::string::npos;
            o.orbits = list.find(",orbits,") != std::string::npos;
            o.grids = list.find(",grids,") != std::string::npos;
        } else if (a == "--cells" && more) {
            if (!ParseCells(argv[++i], o.cells)) {
                std::fprintf(stderr, "--cells: expected a list such as N-1:6T6D,N-3:13T0D\n");
                std::exit(2);
            }
        } else if (!a.empty() && a[0] != '-') {
            o.output = a;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            std::exit(2);
        }
    }
    return o;
}

// Results as they are found, so that a stopped run can be taken up again.
class StateFile {
public:
    explicit StateFile(const std::string& path) : m_path(path) {}

    void Load(CoverTable& table, std::set<CellKey>& done) const {
        std::ifstream in(m_path);
        std::string kind;
        while (in >> kind) {
            int t, d, r;
            if (!(in >> t >> d >> r) || t < 0 || d < 0 || t + d > kMaxCoords || r < 1 || r > kMaxLevel) break;
            if (kind == "done") {
                done.insert({t, d, r});
                continue;
            }
            size_t n;
            if (kind != "code" || !(in >> n) || n > 4000000) break;
            Code code(n);
            for (uint32_t& c : code) in >> std::hex >> c >> std::dec;
            if (!in) break;
            table.Offer(t, d, r, std::move(code), "earlier run");
        }
    }
    void Found(const CellKey& k, const systems::Code& code) {
        if (m_path.empty()) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        std::ofstream out(m_path, std::ios::app);
        out << "code " << k[0] << ' ' << k[1] << ' ' << k[2] << ' ' << code.size() << std::hex;
        for (uint32_t c : code) out << ' ' << c;
        out << std::dec << '\n';
    }
    void Done(const CellKey& k) {
        if (m_path.empty()) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        std::ofstream out(m_path, std::ios::app);
        out << "done " << k[0] << ' ' << k[1] << ' ' << k[2] << '\n';
    }

private:
    std::string m_path;
    std::mutex m_mutex;
};

// What a cell's search aims at: the tables' size, or the sphere bound where they give none.
int64_t Goal(int t, int d, int r) {
    const int64_t known = BestKnown(t, d, r);
    return std::max(known, SphereBound(t, d, r));
}

// Check-map shapes worth a try for a cell: a few dozen to a few hundred syndromes per ball
// leave the search room, and the syndromes must stay few enough to search quickly.
std::vector<std::pair<int, int>> MatrixShapes(int t, int d, int r, int64_t best) {
    const double ball = double(BallSize(t, d, r)), space = double(Space(t, d).size);
    std::vector<std::tuple<double, int, int>> shapes;
    for (int m = 0; m <= std::min(t, 10); ++m)
        for (int k = 0; k <= std::min(d, 10); ++k) {
            const double g = std::pow(3.0, m) * std::pow(2.0, k);
            if (g > 59049 * 2 || g < ball / 2 || space / g * std::ceil(g / ball) >= double(best)) continue;
            shapes.emplace_back(std::fabs(std::log(g / ball / 24.0)), m, k);
        }
    std::sort(shapes.begin(), shapes.end());
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < shapes.size() && i < 6; ++i) out.emplace_back(std::get<1>(shapes[i]), std::get<2>(shapes[i]));
    return out;
}

// Shapes for the search over check maps: m ternary and k binary rows and the syndromes to
// start from, a couple above the fewest whose fibres could reach the tables (or the sphere
// bound), and under today's size; the search then drops them one by one. The shapes that can
// land within 1.05 times the tables with the fewest syndromes come first: the most structure,
// and the search finds those maps soonest. Ahead of them go up to three with binary rows for
// every double (or all but one) and dozens of syndromes or more, the fewest and the two with
// the most: those keep the doubles' steps apart, and on the mixed cells at N-1 and N-2 they
// are the ones that reach the tables.
std::vector<std::tuple<int, int, int>> ColumnShapes(int t, int d, int r, int64_t current) {
    const double ball = double(BallSize(t, d, r)), space = double(Space(t, d).size);
    const double known = double(BestKnown(t, d, r));
    std::vector<std::tuple<double, int, int, int, int>> shapes;  // key, rows, count, most
    for (int m = 0; m <= std::min(t, 10); ++m)
        for (int k = 0; k <= std::min(d, 10); ++k) {
            const double g = std::pow(3.0, m) * std::pow(2.0, k), fibre = space / g;
            if (g > 60000 || g < 3) continue;
            const double least = std::max(std::ceil(g / std::min(ball, g)), std::ceil(known / fibre));
            const double most = std::floor(double(current - 1) / fibre);
            if (most < least || least > 256 || least * ball > 4e6) continue;
            const double count = std::min(most, least + 2);
            shapes.emplace_back(least * fibre <= 1.05 * known ? least : 1e9 + least, m, k, int(count), int(most));
        }
    std::sort(shapes.begin(), shapes.end());
    std::vector<std::tuple<int, int, int>> out;
    std::vector<bool> taken(shapes.size(), false);
    std::vector<size_t> greedy;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const auto& [key, m, k, count, most] = shapes[i];
        if (d > 0 && k >= std::min(d, 10) - 1 && key < 1e9 && count > kGreedyFrom) greedy.push_back(i);
    }
    if (greedy.size() > 3) greedy.erase(greedy.begin() + 1, greedy.end() - 2);
    for (size_t i : greedy) {
        const auto& [key, m, k, count, most] = shapes[i];
        // The greedy judge of many syndromes wants some room above the fewest.
        out.emplace_back(m, k, std::min(count + 6, most));
        taken[i] = true;
    }
    for (size_t i = 0, others = 0; i < shapes.size() && others < 4; ++i)
        if (!taken[i]) {
            out.emplace_back(std::get<1>(shapes[i]), std::get<2>(shapes[i]), std::get<3>(shapes[i]));
            ++others;
        }
    return out;
}

class Regeneration {
public:
    Regeneration(const Options& o, CoverTable& table, StateFile& state) : m_opt(o), m_table(table), m_state(state) {}

    void Run(std::vector<CellKey> cells) {
        m_cells = std::move(cells);
        std::vector<std::thread> workers;
        for (int i = 0; i < m_opt.threads; ++i) workers.emplace_back([this] { Work(); });
        for (std::thread& w : workers) w.join();
    }

private:
    bool Offer(const CellKey& k, Code code, const std::string& how) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Code copy = code;
        if (!m_table.Offer(k[0], k[1], k[2], std::move(code), how)) return false;
        m_state.Found(k, copy);
        m_table.Propagate();
        return true;
    }
    int64_t Size(const CellKey& k) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_table.At(k[0], k[1], k[2]).size;
    }
    std::string How(const CellKey& k) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_table.At(k[0], k[1], k[2]).how;
    }
    Code Build(const CellKey& k) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_table.Build(k[0], k[1], k[2]);
    }

    // Amalgamated sums of two smaller cells that share one coordinate.
    void TrySums(const CellKey& k, const std::atomic<bool>& stop) {
        const auto [t, d, r] = k;
        for (int shared = 0; shared < 2; ++shared) {
            const bool treble = shared == 0;
            for (int t1 = 0; t1 <= t + (treble ? 1 : 0); ++t1)
                for (int d1 = 0; d1 <= d + (treble ? 0 : 1); ++d1)
                    for (int r1 = 1; r1 < r; ++r1) {
                        const int t2 = t + (treble ? 1 : 0) - t1, d2 = d + (treble ? 0 : 1) - d1;
                        if (t2 < 0 || d2 < 0 || t1 + d1 < 2 || t2 + d2 < 2 || stop) continue;
                        const int64_t a = Size({t1, d1, r1}), b = Size({t2, d2, r - r1});
                        const int q = treble ? 3 : 2;
                        if (a * b > 4000000 || a * b / q >= Size(k)) continue;
                        Code code = BestAmalgamatedSum(Build({t1, d1, r1}), t1, d1, Build({t2, d2, r - r1}), t2, d2,
                                                       r, treble);
                        if (!code.empty())
                            Offer(k, std::move(code),
                                  "amalgamated (" + CellName(t1, d1) + " N-" + std::to_string(r1) + ") + (" +
                                      CellName(t2, d2) + " N-" + std::to_string(r - r1) + ")");
                    }
        }
    }

    // Amalgamated sums where one part is kept and the other searched to fit it: normality is
    // a property of the code, not of its size, so a part that fits may exist where the
    // table's does not. Pairs that could beat the cell come first, smallest estimate first.
    void TryPartnerSums(const CellKey& k, double seconds, uint64_t& seed, const std::atomic<bool>& stop) {
        const auto [t, d, r] = k;
        const auto begun = Clock::now();
        std::vector<std::tuple<int64_t, CellKey, CellKey, bool>> pairs;
        for (int shared = 0; shared < 2; ++shared) {
            const bool treble = shared == 0;
            const int q = treble ? 3 : 2;
            for (int t1 = 0; t1 <= t + (treble ? 1 : 0); ++t1)
                for (int d1 = 0; d1 <= d + (treble ? 0 : 1); ++d1)
                    for (int r1 = 1; r1 < r; ++r1) {
                        const int t2 = t + (treble ? 1 : 0) - t1, d2 = d + (treble ? 0 : 1) - d1;
                        if (t2 < 0 || d2 < 0 || t1 + d1 < 2 || t2 + d2 < 2) continue;
                        if (treble ? (t1 == 0 || t2 == 0) : (d1 == 0 || d2 == 0)) continue;
                        const int64_t a = Size({t1, d1, r1}), b = Size({t2, d2, r - r1});
                        // The searched part's requirements grow with its space.
                        if (a * b / q >= Size(k) || Space(t2, d2).size > 60000 || a > 200000) continue;
                        pairs.emplace_back(a * b / q, CellKey{t1, d1, r1}, CellKey{t2, d2, r - r1}, treble);
                    }
        }
        std::sort(pairs.begin(), pairs.end());
        // A few seconds each are needed to fit a part: only the most promising pairs.
        pairs.resize(std::min<size_t>(pairs.size(), 6));
        for (size_t i = 0; i < pairs.size() && Seconds(begun) < seconds && Size(k) > Goal(t, d, r) && !stop; ++i) {
            const auto& [estimate, ka, kb, treble] = pairs[i];
            const double slice = std::max(2.0, (seconds - Seconds(begun)) / double(pairs.size() - i));
            const Code a = Build(ka);
            // The kept part's shared coordinate: one of its trebles (or doubles), by turns.
            const int count = treble ? ka[0] : ka[1];
            const int ja = (treble ? ka[1] : 0) + static_cast<int>(seed % static_cast<uint64_t>(count));
            Code code = SearchAmalgamatedPartner(a, ka[0], ka[1], ja, kb[0], kb[1], treble, r, Build(kb),
                                                 Size(k) - 1, seed++, slice, &stop);
            if (!code.empty())
                Offer(k, std::move(code),
                      "amalgamated (" + CellName(ka[0], ka[1]) + " N-" + std::to_string(ka[2]) + ") + searched (" +
                          CellName(kb[0], kb[1]) + " N-" + std::to_string(kb[2]) + ")");
        }
    }

    void Search(const CellKey& k) {
        const auto [t, d, r] = k;
        const int64_t goal = Goal(t, d, r), before = Size(k);
        const auto begun = Clock::now();
        if (before <= goal) return;
        const bool behind = BestKnown(t, d, r) > 0 && double(before) > 1.05 * double(BestKnown(t, d, r));
        const double space = double(Space(t, d).size);
        // A cell above the tables gets its whole time: small spaces too may need a searched map.
        const double budget = behind ? 2 * m_opt.cellSeconds : std::min(m_opt.cellSeconds, std::max(1.0, space * 2e-3));
        std::atomic<bool> stop{false};
        TrySums(k, stop);
        uint64_t seed = m_opt.seed + static_cast<uint64_t>(t * 10007 + d * 101 + r);
        if (behind && Size(k) > goal) TryPartnerSums(k, budget * 0.15, seed, stop);
        // Random maps with small fibres, a few maps of each shape in turn.
        if (m_opt.fibres && Size(k) > goal) {
            const double fibreTime = Seconds(begun) + budget * 0.3;
            const auto shapes = SmallFibreShapes(t, d, r, Size(k));
            const double slice = std::max(5.0, budget * 0.3 / 6);
            for (size_t i = 0; !shapes.empty() && Seconds(begun) + 1 < fibreTime && Size(k) > goal; ++i) {
                const auto [m, kk] = shapes[i % std::min<size_t>(shapes.size(), 3)];
                Code code = SmallFibreCover(t, d, r, m, kk, seed++, std::min(slice, fibreTime - Seconds(begun)), goal);
                if (!code.empty() && static_cast<int64_t>(code.size()) < Size(k))
                    Offer(k, std::move(code),
                          "small fibres of a " + std::to_string(m) + "+" + std::to_string(kk) + "-row check map");
            }
        }
        // Unions of orbits: the block and cyclic groups, the most orbits first, on half of the
        // time, then groups of random maps, a few seconds each.
        if (m_opt.orbits && Size(k) > goal && space <= double(kOrbitSpaceLimit)) {
            const double orbitTime = Seconds(begun) + budget * (m_opt.maps ? 0.3 : 0.45);
            const double listedTime = (Seconds(begun) + orbitTime) / 2;
            const std::vector<Group> groups = OrbitGroups(t, d, kFewestOrbits, kMostOrbits);
            const double slice = std::max(2.0, (listedTime - Seconds(begun)) / double(std::max<size_t>(1, groups.size())));
            for (const Group& g : groups) {
                const double left = listedTime - Seconds(begun);
                if (left <= 0.5 || Size(k) <= goal) break;
                Code code = OrbitCover(t, d, r, g, seed++, std::min(slice, left), goal);
                if (!code.empty() && static_cast<int64_t>(code.size()) < Size(k))
                    Offer(k, std::move(code), "orbits of " + g.name);
            }
            const Space sp(t, d);
            std::mt19937_64 rng(seed++);
            for (int draws = 0; draws < kRandomGroupDraws && Size(k) > goal; ++draws) {
                const double left = orbitTime - Seconds(begun);
                if (left <= 0.5) break;
                const Group g = RandomGroup(sp, rng);
                const int64_t orbits = OrbitCount(sp, g);
                if (orbits < kFewestOrbits || orbits > kMostOrbits) continue;
                Code code = OrbitCover(t, d, r, g, seed++, std::min(kRandomGroupSeconds, left), goal);
                // A group that came close often holds a smaller cover that a longer search finds.
                for (int again = 0; again < kCloseGroupRetries && !code.empty(); ++again) {
                    const auto size = static_cast<int64_t>(code.size());
                    const double more = orbitTime - Seconds(begun);
                    if (size < Size(k) || double(size) > kCloseGroup * double(Size(k)) || more <= 0.5) break;
                    Code longer = OrbitCover(t, d, r, g, seed++, std::min(8 * kRandomGroupSeconds, more), goal);
                    if (!longer.empty() && longer.size() < code.size()) code = std::move(longer);
                }
                if (!code.empty() && static_cast<int64_t>(code.size()) < Size(k))
                    Offer(k, std::move(code), "orbits of " + g.name);
            }
        }
        // Check maps searched column by column, on a share of the time of a cell above the tables.
        if (m_opt.maps && behind && Size(k) > goal) {
            const double columnTime = Seconds(begun) + budget * 0.2;
            const auto shapes = ColumnShapes(t, d, r, Size(k));
            for (bool tried = true; tried && Seconds(begun) < columnTime && Size(k) > goal;) {
                tried = false;
                for (const auto& [m, kk, count] : shapes) {
                    const double slice = std::min(columnTime - Seconds(begun), std::max(5.0, columnTime / double(shapes.size())));
                    if (slice <= 0) continue;
                    tried = true;
                    Code code = ColumnSearchCover(t, d, r, m, kk, count, seed++, slice);
                    if (!code.empty() && static_cast<int64_t>(code.size()) < Size(k))
                        Offer(k, std::move(code),
                              "fibres of a searched " + std::to_string(m) + "+" + std::to_string(kk) + "-row check map");
                    if (Seconds(begun) >= columnTime || Size(k) <= goal) break;
                }
            }
        }
        // The matrix method on a share of the time, then the search over grids from the best.
        const auto shapes = m_opt.maps ? MatrixShapes(t, d, r, Size(k)) : std::vector<std::pair<int, int>>{};
        const bool gridSearch = m_opt.grids && space <= double(kGridSearchLimit);
        const double matrixTime = Seconds(begun) + (budget - Seconds(begun)) * (gridSearch ? 0.6 : 1.0);
        // Many maps with a short search each find more than a few with a long one.
        for (int round = 0; !shapes.empty() && Seconds(begun) < matrixTime && Size(k) > goal; ++round)
            for (const auto& [m, kk] : shapes) {
                const double syndromes = std::pow(3.0, m) * std::pow(2.0, kk);
                const double slice = std::clamp(syndromes * 3e-5, 0.05, 1.0);
                Code code = MatrixCover(t, d, r, m, kk, seed++, slice);
                if (!code.empty() && static_cast<int64_t>(code.size()) < Size(k))
                    Offer(k, std::move(code),
                          "fibres of a " + std::to_string(m) + "+" + std::to_string(kk) + "-row check map");
                if (Seconds(begun) >= matrixTime || Size(k) <= goal) break;
            }
        if (gridSearch && Size(k) > goal) {
            const Code start = Build(k);
            // The exchange search where every ball can be listed, the weighted search elsewhere.
            const bool listed = space * double(BallSize(t, d, r)) <= double(kMostListedBalls);
            Code code = listed ? ExchangeGridCover(t, d, r, start, budget - Seconds(begun), goal, seed)
                               : ImproveGridCover(t, d, r, start, budget - Seconds(begun), goal, seed);
            if (!code.empty()) Offer(k, std::move(code), "weighted search");
        }
        const int64_t after = Size(k);
        std::lock_guard<std::mutex> lock(m_print);
        const int64_t known = BestKnown(t, d, r);
        std::printf("[%3zu/%3zu] N-%d %2dT %2dD: %6lld -> %6lld", ++m_finished, m_cells.size(), r, t, d,
                    static_cast<long long>(before), static_cast<long long>(after));
        if (known) std::printf("  known %6lld  ratio %.3f", static_cast<long long>(known), double(after) / double(known));
        std::printf("  %.0f s", Seconds(begun));
        if (after < before) std::printf("  by %s", How(k).c_str());
        std::printf("\n");
        std::fflush(stdout);
    }

    void Work() {
        for (size_t i = m_next++; i < m_cells.size(); i = m_next++) {
            Search(m_cells[i]);
            m_state.Done(m_cells[i]);
        }
    }

    const Options& m_opt;
    CoverTable& m_table;
    StateFile& m_state;
    std::vector<CellKey> m_cells;
    std::atomic<size_t> m_next{0};
    size_t m_finished = 0;
    std::mutex m_mutex, m_print;
};

void OfferConstructions(CoverTable& table, const Options& opt) {
    std::mt19937_64 rng(opt.seed);
    for (int n = 2; n <= kMaxCoords; ++n)
        for (int t = 0; t <= n; ++t)
            for (int r = 1; r <= kMaxLevel && r < n; ++r) {
                // Only one radix: mixed linear codes come out of the matrix method.
                if (t != 0 && t != n) continue;
                if (Space(t, n - t).size > 4782969) continue;
                Code code = BestLinear(t, n - t, r, rng, opt.linearTries);
                table.Offer(t, n - t, r, std::move(code), "linear code");
            }
    for (int m = 2; m <= 3; ++m) {
        const CheckMap h = TernaryHamming(m);
        const int n = static_cast<int>(h.trebleColumns.size());
        table.Offer(n, 0, 1, LinearCode(h), "ternary Hamming [" + std::to_string(n) + "," + std::to_string(n - m) + "]");
    }
    table.Offer(11, 0, 2, TernaryGolay(), "ternary Golay [11,6]");
    table.Offer(11, 0, 3, LinearCode(TernaryElevenFive()), "ternary [11,5] code");
}

// What goes into the file: every cell the earlier file holds (none grows, so they fit), then
// the cells of the public tables and the smallest others while the budget lasts, leaving out
// doubles-only systems that the library derives at no extra cost.
std::set<CellKey> ChooseCells(const CoverTable& table, const std::map<CellKey, Code>& earlier) {
    std::vector<std::tuple<int, int64_t, CellKey>> candidates;
    for (int r = 1; r <= kMaxLevel; ++r)
        for (int t = 0; t <= kMaxCoords; ++t)
            for (int d = 0; t + d <= kMaxCoords; ++d) {
                if (t + d < 1) continue;
                const CellKey k{t, d, r};
                const int rank = earlier.count(k) ? 0 : BestKnown(t, d, r) > 0 ? 1 : 2;
                candidates.emplace_back(rank, table.At(t, d, r).size, k);
            }
    std::sort(candidates.begin(), candidates.end());
    std::set<CellKey> chosen;
    int64_t used = 0;
    for (const auto& [rank, size, k] : candidates) {
        if (size > kMaxEntryGrids || used + size > kGridBudget) continue;
        chosen.insert(k);
        used += size;
    }
    for (int r = 1; r <= kMaxLevel; ++r) {
        int64_t below = -1;
        int belowDoubles = 0;
        for (int n = 0; n <= kMaxCoords; ++n) {
            const CellKey k{0, n, r};
            if (!chosen.count(k)) continue;
            const int64_t own = table.At(0, n, r).size;
            if (below > 0 && below << (n - belowDoubles) <= own) {
                chosen.erase(k);
                continue;
            }
            below = own;
            belowDoubles = n;
        }
    }
    return chosen;
}

// The table of the cells the public tables give: the file's size, the best known, the ratio.
void PrintKnownTable(const std::vector<CellKey>& keys, const std::vector<Code>& codes) {
    std::printf("\n%-5s %3s %3s %8s %8s %7s\n", "level", "T", "D", "file", "known", "ratio");
    int above = 0, compared = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto [t, d, r] = keys[i];
        const int64_t known = BestKnown(t, d, r);
        if (!known) continue;
        const double ratio = double(codes[i].size()) / double(known);
        ++compared;
        above += ratio > 1.05;
        std::printf("N-%-3d %3d %3d %8zu %8lld %7.3f%s\n", r, t, d, codes[i].size(), static_cast<long long>(known), ratio,
                    ratio > 1.05 ? "  above" : "");
    }
    std::printf("%d of %d cells of the tables above 1.05x\n", above, compared);
}

}  // namespace

int main(int argc, char** argv) {
    const Options opt = ParseOptions(argc, argv);
    const auto begin = Clock::now();
    CoverTable table;
    const std::map<CellKey, Code> earlier = ReadSystemsFile(opt.output);
    for (const auto& [k, code] : earlier) table.Offer(k[0], k[1], k[2], code, "earlier file");
    OfferConstructions(table, opt);
    StateFile state(opt.state);
    std::set<CellKey> done;
    if (opt.resume) state.Load(table, done);
    table.Propagate();
    std::printf("%zu systems in the earlier file; constructions ready after %.1f s\n", earlier.size(), Seconds(begin));

    // Smallest spaces first, so that sums of their results help the larger ones.
    std::vector<CellKey> cells;
    for (int r = 1; r <= kMaxLevel; ++r)
        for (int t = 0; t <= kMaxCoords; ++t)
            for (int d = 0; t + d <= kMaxCoords; ++d) {
                const CellKey k{t, d, r};
                if (t + d <= r || done.count(k)) continue;
                if (!opt.cells.empty() && !opt.cells.count(k)) continue;
                if (opt.onlyKnown && BestKnown(t, d, r) == 0) continue;
                if (table.At(t, d, r).size > kMaxEntryGrids) continue;
                cells.push_back(k);
            }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const CellKey& a, const CellKey& b) { return Space(a[0], a[1]).size < Space(b[0], b[1]).size; });
    Regeneration(opt, table, state).Run(cells);
    std::printf("search done after %.1f s\n", Seconds(begin));

    const std::set<CellKey> chosen = ChooseCells(table, earlier);
    std::vector<CellKey> keys;  // in the file's order: level, trebles, doubles
    std::vector<Code> codes;
    for (int r = 1; r <= kMaxLevel; ++r)
        for (int t = 0; t <= kMaxCoords; ++t)
            for (int d = 0; t + d <= kMaxCoords; ++d) {
                if (!chosen.count({t, d, r})) continue;
                Code code = table.Build(t, d, r);
                Dedupe(code);
                if (static_cast<int64_t>(code.size()) != table.At(t, d, r).size || !Verify(t, d, r, code)) {
                    std::fprintf(stderr, "(%d, %d, N-%d): construction gave no cover; left out\n", t, d, r);
                    continue;
                }
                const auto old = earlier.find({t, d, r});
                if (old != earlier.end() && old->second.size() < code.size()) {
                    std::fprintf(stderr, "(%d, %d, N-%d) would grow; kept as it was\n", t, d, r);
                    code = old->second;
                }
                keys.push_back({t, d, r});
                codes.push_back(std::move(code));
            }
    for (const auto& [k, code] : earlier)
        if (!chosen.count(k)) std::fprintf(stderr, "(%d, %d, N-%d) of the earlier file left out\n", k[0], k[1], k[2]);
    PrintKnownTable(keys, codes);
    int64_t total = 0;
    for (const Code& c : codes) total += static_cast<int64_t>(c.size());
    std::printf("%zu systems stored, %lld grids\n", keys.size(), static_cast<long long>(total));

    WriteSystemsFile(opt.output, keys, codes);
    if (!CheckThroughLibrary(opt.output)) {
        std::fprintf(stderr, "the written file does not read back as covers\n");
        return 1;
    }
    std::printf("wrote %s, checked through the library, in %.1f s\n", opt.output.c_str(), Seconds(begin));
    return 0;
}
