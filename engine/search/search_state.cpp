#include "engine/search/search.h"

#include <cstring>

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
int8_t horizon_mark[PLY_ROOM];
int8_t ply_depth_limit[PLY_ROOM];
int8_t ply_horizon[PLY_ROOM];
int32_t null_move_done[PLY_ROOM];
int8_t best_from[PLY_ROOM];
int8_t best_to[PLY_ROOM];
int8_t moved_piece[PLY_ROOM];
int8_t captured_piece[PLY_ROOM];

int32_t iteration_depth = 0;
int32_t horizon = 0;
int32_t depth_limit = 0;
int32_t selective_depth = 6;
int32_t result_code = 0;
int32_t root_random = 0;
int32_t mate_mark = -1;
double stalemate_count = 0;
int8_t selective_flag = 0;
int32_t dynamic_limit = 100;

int32_t expected_loss[PLY_ROOM][MOVE_SLOTS];
int8_t material_only_mark[PLY_ROOM];
double node_count = 0;

void reset_search_state() {
    std::memset(ply_value, 0, sizeof ply_value);
    std::memset(ply_best, 0, sizeof ply_best);
    for (int32_t& v : ply_cut_value) v = 30111;
    std::memset(mated_value, 0, sizeof mated_value);
    std::memset(move_index, 0, sizeof move_index);
    std::memset(move_count, 0, sizeof move_count);
    std::memset(legal_count, 0, sizeof legal_count);
    std::memset(in_check, 0, sizeof in_check);
    std::memset(null_move_request, 0, sizeof null_move_request);
    std::memset(stand_pat_node, 0, sizeof stand_pat_node);
    std::memset(extension_counter, 0, sizeof extension_counter);
    std::memset(horizon_mark, 0, sizeof horizon_mark);
    std::memset(ply_depth_limit, 0, sizeof ply_depth_limit);
    std::memset(ply_horizon, 0, sizeof ply_horizon);
    std::memset(null_move_done, 0, sizeof null_move_done);
    std::memset(best_from, 0, sizeof best_from);
    std::memset(best_to, 0, sizeof best_to);
    std::memset(moved_piece, 0, sizeof moved_piece);
    std::memset(captured_piece, 0, sizeof captured_piece);
    iteration_depth = 0;
    horizon = 0;
    depth_limit = 0;
    selective_depth = 6;
    result_code = 0;
    root_random = 0;
    mate_mark = -1;
    stalemate_count = 0;
    selective_flag = 0;
    dynamic_limit = 100;
    std::memset(expected_loss, 0, sizeof expected_loss);
    std::memset(material_only_mark, 0, sizeof material_only_mark);
    node_count = 0;
}

}  // namespace korvane
