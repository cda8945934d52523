// The search on several threads. The first plies of the tree (two, or one
// for a helpmate of a single move each) are walked once, with the same
// filters and bounds as the single-threaded walk, and every position reached
// there becomes a subtree in a queue, in the order the plain walk meets
// them. The threads take subtrees from the front of the queue one at a
// time, each on its own copy of the position, and collect the solutions of
// each subtree apart; the calling thread hands them to the sink subtree by
// subtree in queue order, so the solutions come out in the plain order
// whatever thread finishes first. A long subtree keeps one thread busy
// while the others go on down the queue. All threads share one memory of
// positions without solution.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "moves.h"
#include "pruning.h"
#include "walk.h"

namespace marvelon {

namespace {

// How deep the queue of subtrees reaches: two plies give some hundreds of
// subtrees, enough to keep every core busy to the end.
constexpr int SPLIT_PLIES = 2;

// A subtree: the moves that lead to it (indices in the lists of the plies
// before it) and the solutions found in it.
struct Subtree {
    int path[SPLIT_PLIES];
    int length;
    std::vector<LineMove> lines;  // the solutions, one after the other
    int solutions = 0;
    bool done = false;            // guarded by Queue::mutex
};

// What the threads share.
struct Queue {
    const SearchState* root;  // the problem position, ply 0
    int depth;
    SearchMode mode;
    NoSolutionMemory* memory;
    std::vector<Subtree> subtrees;
    std::atomic<std::size_t> next{0};
    std::atomic<std::uint64_t> moves_done{0};  // moves searched in finished subtrees
    std::atomic<int> largest_move_count{0};
    int solution_limit;                     // the subtrees' walks end after this many (0: no limit)
    std::atomic<bool> abandoned{false};     // the calling thread has all the solutions it wants
    std::mutex mutex;
    std::condition_variable finished;
};

// Collects a subtree's solutions for the calling thread.
class Collector : public SolutionSink {
public:
    explicit Collector(Subtree& subtree) : subtree_(subtree) {}
    void solution(const LineMove* moves, int count) override {
        subtree_.lines.insert(subtree_.lines.end(), moves, moves + count);
        ++subtree_.solutions;
    }

private:
    Subtree& subtree_;
};

// Walks the first plies as the single-threaded walk does and queues every
// position reached at the split ply.
void lay_out(Walk& walk, int split_ply, int* path, std::vector<Subtree>& subtrees) {
    SearchState& s = walk.state;
    const int ply = s.current_ply;
    PlyState& here = s.plies[ply];
    MoveFilter filter;
    prepare_move_filter(s, filter, walk.depth - ply);
    while (here.move_index < here.move_count) {
        if (!filter_admits(s, filter, here.move_from[here.move_index], here.move_to[here.move_index])) {
            ++here.move_index;
            continue;
        }
        path[ply] = here.move_index;
        if (!make_move(s)) {
            if (s.current_ply == split_ply) {
                Subtree& subtree = subtrees.emplace_back();
                for (int i = 0; i < split_ply; ++i) subtree.path[i] = path[i];
                subtree.length = split_ply;
            } else if (may_hold_solution(walk)) {
                lay_out(walk, split_ply, path, subtrees);
            }
        }
        take_back(s);
    }
}

void note_largest(std::atomic<int>& largest, int count) {
    int seen = largest.load();
    while (count > seen && !largest.compare_exchange_weak(seen, count)) {
    }
}

// One thread: takes subtrees from the queue until it is empty.
void work(Queue& queue) {
    auto state = std::make_unique<SearchState>(*queue.root);
    for (;;) {
        const std::size_t index = queue.next.fetch_add(1);
        if (index >= queue.subtrees.size() || queue.abandoned) break;
        Subtree& subtree = queue.subtrees[index];
        const std::uint64_t moves_before = state->moves_searched;
        // The moves to the subtree were made (and counted) when the queue
        // was laid out.
        for (int ply = 0; ply < subtree.length; ++ply) {
            state->plies[ply].move_index = subtree.path[ply];
            make_move(*state);
        }
        state->moves_searched -= static_cast<std::uint64_t>(subtree.length);
        Collector collector(subtree);
        Walk walk{*state, queue.depth, queue.mode, queue.memory, collector, false, queue.solution_limit,
                  &queue.abandoned};
        enter_position(walk);
        for (int ply = 0; ply < subtree.length; ++ply) take_back(*state);
        queue.moves_done += state->moves_searched - moves_before;
        note_largest(queue.largest_move_count, state->largest_move_count);
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            subtree.done = true;
        }
        queue.finished.notify_all();
    }
}

// Waits until the subtree is walked.
void wait_for(Queue& queue, const Subtree& subtree) {
    std::unique_lock<std::mutex> lock(queue.mutex);
    queue.finished.wait(lock, [&] { return subtree.done; });
}

// Hands the solutions to the sink in queue order, with the report of each
// root move before its subtrees (while no solution has been found).
void hand_over_in_order(Walk& walk, Queue& queue) {
    SearchState& root = walk.state;
    const int root_moves = root.plies[0].move_count;
    std::size_t next = 0;
    for (int move = 0; move < root_moves; ++move) {
        if (walk.solutions == 0) {
            root.plies[0].move_index = move;
            walk.sink.root_move(move_to_try(root, 0), move + 1, root_moves, root.moves_searched + queue.moves_done);
        }
        for (; next < queue.subtrees.size() && queue.subtrees[next].path[0] == move; ++next) {
            Subtree& subtree = queue.subtrees[next];
            wait_for(queue, subtree);
            for (int solution = 0; solution < subtree.solutions; ++solution) {
                walk.sink.solution(subtree.lines.data() + static_cast<std::size_t>(solution) * walk.depth, walk.depth);
                ++walk.solutions;
                if (walk.stopped()) {
                    // Enough: the threads may leave what they are walking.
                    queue.abandoned = true;
                    root.plies[0].move_index = 0;
                    return;
                }
            }
            std::vector<LineMove>().swap(subtree.lines);
        }
    }
    root.plies[0].move_index = 0;
}

}  // namespace

void walk_on_threads(Walk& walk, int threads) {
    SearchState& root = walk.state;
    const int split_ply = walk.depth > SPLIT_PLIES ? SPLIT_PLIES : walk.depth - 1;
    Queue queue{nullptr, walk.depth, walk.mode, walk.memory, {}, {}, {}, {}, walk.solution_limit, {}, {}, {}};
    int path[SPLIT_PLIES] = {};
    if (root.plies[0].move_count > 0) lay_out(walk, split_ply, path, queue.subtrees);
    root.plies[0].move_index = 0;
    // The threads start from a copy of their own: the calling thread goes
    // on using the root's list for its reports.
    const auto start = std::make_unique<SearchState>(root);
    queue.root = start.get();

    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        try {
            workers.emplace_back(work, std::ref(queue));
        } catch (const std::system_error&) {
            break;  // the threads there are do the work
        }
    }
    if (workers.empty()) work(queue);
    hand_over_in_order(walk, queue);
    for (std::thread& worker : workers) worker.join();
    root.moves_searched += queue.moves_done;
    note_largest(queue.largest_move_count, root.largest_move_count);
    root.largest_move_count = queue.largest_move_count;
}

}  // namespace marvelon
