#include "reference_solver.h"

#include <memory>

#include "position.h"

namespace marvelon_test {

using namespace marvelon;

namespace {

int king_square(const SearchState& s, int side) {
    const PlyState& ply = s.plies[s.current_ply];
    return side == WHITE ? ply.white_king_square : ply.black_king_square;
}

struct Solver {
    SearchState& s;
    const ReferencePlay& rules;
    std::vector<std::string> solutions;
    std::string line;

    // The side to move has a move that does not leave its king attacked.
    bool has_legal_move() {
        PlyState& here = s.plies[s.current_ply];
        bool found = false;
        while (!found && here.move_index < here.move_count) {
            found = !make_move(s);
            take_back(s);
        }
        here.move_index = 0;
        return found;
    }

    void walk(int ply) {
        const int side = s.side_to_move;
        if (ply == rules.plies) {
            const bool in_check = is_attacked_by(s, -side, king_square(s, side));
            if (in_check == (rules.goal == Goal::MATE) && !has_legal_move()) solutions.push_back(line);
            return;
        }
        PlyState& here = s.plies[s.current_ply];
        while (here.move_index < here.move_count) {
            const int from = here.move_from[here.move_index];
            const int to_byte = here.move_to[here.move_index];
            bool follow = !make_move(s);
            // A series move but the last: the same side moves again, so it
            // may give no check, and nobody can take en passant.
            if (follow && ply + 1 < rules.series_moves) {
                follow = !is_attacked_by(s, side, king_square(s, -side));
                s.side_to_move = side;
                s.plies[s.current_ply].en_passant_square = 0;
                build_attack_map(s, -side);
                generate_moves(s, side);
            }
            if (follow) {
                const std::size_t length = line.size();
                line += std::to_string(from) + "-" + std::to_string(to_byte) + " ";
                walk(ply + 1);
                line.resize(length);
            }
            take_back(s);
        }
    }
};

}  // namespace

std::vector<std::string> reference_solutions(const SearchState& position, const ReferencePlay& rules) {
    // A copy in the plain mode: no conditions, no trackers, sides taking turns.
    auto state = std::make_unique<SearchState>(position);
    state->play_rules = PlayRules{};
    state->conditions = MateConditions{};
    state->target_depth = 0;
    state->current_ply = 0;
    state->plies[0].move_index = 0;
    state->plies[0].mating_tracker = state->plies[0].mated_tracker = {NO_SQUARE, 99};
    Solver solver{*state, rules, {}, ""};
    solver.walk(0);
    return solver.solutions;
}

}  // namespace marvelon_test
