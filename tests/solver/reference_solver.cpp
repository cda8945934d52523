#include "reference_solver.h"

#include "position.h"

namespace marvelon_test {

using namespace marvelon;

namespace {

int king_square(int side) {
    const PlyState& ply = plies[current_ply];
    return side == WHITE ? ply.white_king_square : ply.black_king_square;
}

struct Solver {
    const ReferencePlay& rules;
    std::vector<std::string> solutions;
    std::string line;

    // The side to move has a move that does not leave its king attacked.
    bool has_legal_move() {
        PlyState& here = plies[current_ply];
        bool found = false;
        while (!found && here.move_index < here.move_count) {
            found = !make_move();
            take_back();
        }
        here.move_index = 0;
        return found;
    }

    void walk(int ply) {
        const int side = side_to_move;
        if (ply == rules.plies) {
            const bool in_check = is_attacked_by(-side, king_square(side));
            if (in_check == (rules.goal == Goal::MATE) && !has_legal_move()) solutions.push_back(line);
            return;
        }
        PlyState& here = plies[current_ply];
        while (here.move_index < here.move_count) {
            const int from = here.move_from[here.move_index];
            const int to_byte = here.move_to[here.move_index];
            bool follow = !make_move();
            // A series move but the last: the same side moves again, so it
            // may give no check, and nobody can take en passant.
            if (follow && ply + 1 < rules.series_moves) {
                follow = !is_attacked_by(side, king_square(-side));
                side_to_move = side;
                plies[current_ply].en_passant_square = 0;
                build_attack_map(-side);
                generate_moves(side);
            }
            if (follow) {
                const std::size_t length = line.size();
                line += std::to_string(from) + "-" + std::to_string(to_byte) + " ";
                walk(ply + 1);
                line.resize(length);
            }
            take_back();
        }
    }
};

}  // namespace

std::vector<std::string> reference_solutions(const ReferencePlay& rules) {
    const PlayRules kept = play_rules;
    play_rules = PlayRules{};
    target_depth = 0;
    current_ply = 0;
    plies[0].move_index = 0;
    plies[0].mating_tracker = plies[0].mated_tracker = {NO_SQUARE, 99};
    Solver solver{rules, {}, ""};
    solver.walk(0);
    plies[0].move_index = 0;
    play_rules = kept;
    return solver.solutions;
}

}  // namespace marvelon_test
