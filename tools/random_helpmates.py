#!/usr/bin/env python3
"""Seeded random orthodox helpmate positions for the solver benchmark.

Prints candidate lines "POSITION MOVES": Black to move, the two kings (not
touching) and a few other men, pawns off the first and last ranks, helpmates
in 3 to 6 moves.  The set in bench/solver/random_helpmates.txt was chosen
from the candidates of seeds 77 (white rooks, queens and pawns; 4 to 6
moves) and 4242 (any men; 3 to 6 moves): those the position reader accepts
(the side not to move is not in check) and that have no helpmate or at most
thirty, as composed problems have a few.

usage: random_helpmates.py SEED COUNT [heavy]
"""
import random
import sys

ANY_WHITE = ['R', 'Q', 'B', 'N', 'P', 'RP', 'BN', 'NP', 'BB', 'QP', 'RB', 'PP', 'NN', 'RN']
HEAVY_WHITE = ['R', 'Q', 'RP', 'QP', 'RB', 'RN', 'P', 'PP', 'QN']
ANY_BLACK = ['', 'p', 'n', 'b', 'r', 'pp', 'pn', 'bp', 'q', 'rp', 'np']
HEAVY_BLACK = ['p', 'n', 'b', 'pp', 'pn', 'bp', 'np', 'r', 'ppp', 'bn']


def board_text(cells):
    ranks = []
    for rank in range(7, -1, -1):
        text, empty = '', 0
        for man in cells[rank * 8:(rank + 1) * 8]:
            if man == '1':
                empty += 1
                continue
            if empty:
                text += str(empty)
                empty = 0
            text += man
        ranks.append(text + (str(empty) if empty else ''))
    return '/'.join(ranks) + '/b'


def candidates(seed, count, heavy):
    rnd = random.Random(seed)
    whites, blacks = (HEAVY_WHITE, HEAVY_BLACK) if heavy else (ANY_WHITE, ANY_BLACK)
    depths = [4, 5, 6] if heavy else [3, 4, 5, 6]
    for _ in range(count):
        cells = ['1'] * 64

        def free(pawn=False):
            while True:
                cell = rnd.randrange(64)
                if cells[cell] == '1' and (not pawn or 8 <= cell < 56):
                    return cell

        white_king = free()
        cells[white_king] = 'K'
        while True:
            black_king = free()
            if max(abs(black_king % 8 - white_king % 8), abs(black_king // 8 - white_king // 8)) > 1:
                break
        cells[black_king] = 'k'
        for man in rnd.choice(whites) + rnd.choice(blacks):
            cells[free(man in 'Pp')] = man
        yield board_text(cells), rnd.choice(depths)


if __name__ == '__main__':
    for position, moves in candidates(int(sys.argv[1]), int(sys.argv[2]), len(sys.argv) > 3):
        print(position, moves)
