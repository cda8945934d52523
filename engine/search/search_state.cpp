// Definitions of the search stack and the search state, and their
// program-start values.
#include <cstring>

#include "engine/search/search.h"

namespace korvane {

int32_t ply_value[PLY_ROOM];
int32_t ply_best[PLY_ROOM];
int32_t ply_cut_value[PLY_ROOM];
int32_t mated_value[PLY_ROOM];
int16_t move_index[PLY_ROOM];
int16_t move_count[PLY_ROOM];
int16_t legal_count[PLY_ROOM];
int8_t in_check[PLY_ROOM];
int8_t null_move_request[PLY_ROOM];
int8_t stand_pat_node[PLY_ROOM];
int32_t extension_counter[PLY_ROOM];
int32_t horizon_mark[PLY_ROOM];
int8_t ply_depth_limit[PLY_ROOM];
int8_t ply_horizon[PLY_ROOM];
int32_t null_move_done[PLY_ROOM];
int8_t best_from[PLY_ROOM];
int8_t best_to[PLY_ROOM];
double node_budget[PLY_ROOM];
int8_t shown_from[PLY_ROOM];
int8_t shown_to[PLY_ROOM];
Killer killer_1[PLY_ROOM];
Killer killer_2[PLY_ROOM];
int32_t ply_prevalue[MOVE_LIST_PLIES][MOVE_ROW_ROOM];

int32_t iteration_depth = 0;
int32_t horizon = 0;
int32_t depth_limit = 0;
int32_t selective_depth = 6;
int32_t result_code = RESULT_CONTINUE;
int32_t root_random = 0;
int32_t mate_mark = -1;
int32_t dynamic_limit = 100;
int8_t quiet_flag = 1;
int32_t root_best_value = 0;
int32_t previous_root_value = NO_ROOT_VALUE;
int32_t reported_selective_depth = 0;
int32_t quiet_depth = 0;
int32_t always_cut = 1;
double mate_depth = 8;
double mate_node_limit = 0;
double node_checkpoint = 625;
int8_t stop_flag = 0;
int8_t time_out_flag = 0;
char time_out_mark = ' ';
int8_t root_move_depth = 0;
int8_t mate_search_from = 0;
int8_t mate_search_to = 0;
int32_t mate_in_solution_value = NO_MATE_SOLUTION;
int8_t mate_in_solution_from = 0;
int8_t mate_in_solution_to = 0;

double node_count = 0;
double pseudomove_count = 0;
double last_ply_count = 0;
double cutoff_count = 0;
double repeat_count = 0;
double stalemate_count = 0;
double total_node_count = 0;
double computed_moves = 0;
double total_move_time = 0;
double longest_move_time = 0;

int32_t expected_loss[PLY_ROOM][MOVE_SLOTS];
int8_t material_only_mark[PLY_ROOM];

void reset_search_state() {
    std::memset(ply_value, 0, sizeof ply_value);
    std::memset(ply_best, 0, sizeof ply_best);
    for (int32_t& v : ply_cut_value) v = NO_CUT_VALUE;
    std::memset(mated_value, 0, sizeof mated_value);
    std::memset(move_index, 0, sizeof move_index);
    std::memset(move_count, 0, sizeof move_count);
    std::memset(legal_count, 0, sizeof legal_count);
    std::memset(in_check, 0, sizeof in_check);
    for (int8_t& r : null_move_request) r = NO_NULL_MOVE;
    std::memset(stand_pat_node, 0, sizeof stand_pat_node);
    std::memset(extension_counter, 0, sizeof extension_counter);
    std::memset(horizon_mark, 0, sizeof horizon_mark);
    std::memset(ply_depth_limit, 0, sizeof ply_depth_limit);
    std::memset(ply_horizon, 0, sizeof ply_horizon);
    std::memset(null_move_done, 0, sizeof null_move_done);
    std::memset(best_from, 0, sizeof best_from);
    std::memset(best_to, 0, sizeof best_to);
    for (double& b : node_budget) b = 0;
    std::memset(shown_from, 0, sizeof shown_from);
    std::memset(shown_to, 0, sizeof shown_to);
    for (int p = 0; p < PLY_ROOM; ++p) {
        killer_1[p] = Killer{KILLER_EMPTY_FROM, KILLER_EMPTY_TO, 0};
        killer_2[p] = Killer{KILLER_EMPTY_FROM, KILLER_EMPTY_TO, 0};
    }
    std::memset(ply_prevalue, 0, sizeof ply_prevalue);
    iteration_depth = 0;
    horizon = 0;
    depth_limit = 0;
    selective_depth = 6;
    result_code = RESULT_CONTINUE;
    root_random = 0;
    mate_mark = -1;
    dynamic_limit = 100;
    quiet_flag = 1;
    root_best_value = 0;
    previous_root_value = NO_ROOT_VALUE;
    reported_selective_depth = 0;
    always_cut = 1;
    mate_depth = 8;
    mate_node_limit = 0;
    node_checkpoint = 625;
    stop_flag = 0;
    time_out_flag = 0;
    time_out_mark = ' ';
    root_move_depth = 0;
    mate_search_from = 0;
    mate_search_to = 0;
    mate_in_solution_value = NO_MATE_SOLUTION;
    mate_in_solution_from = 0;
    mate_in_solution_to = 0;
    node_count = 0;
    pseudomove_count = 0;
    last_ply_count = 0;
    cutoff_count = 0;
    repeat_count = 0;
    stalemate_count = 0;
    total_node_count = 0;
    computed_moves = 0;
    total_move_time = 0;
    longest_move_time = 0;
    std::memset(expected_loss, 0, sizeof expected_loss);
    std::memset(material_only_mark, 0, sizeof material_only_mark);
}

}  // namespace korvane
