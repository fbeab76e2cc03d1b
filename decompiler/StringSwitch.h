#pragma once

#include "Statement.h"

#include <vector>

struct SVariable;

// javac writes a switch on a String as two switches over two temporaries:
//     t = s; k = -1;
//     switch (t.hashCode()) { case 2112: if (t.equals("BB")) { k = 1; break; } ... }
//     switch (k) { case 0: ... }   (a statement, or a switch expression)
// Where the first switch is exactly that (each label tested under its own hash code, the
// temporaries read nowhere else), the three statements and the second switch are folded back
// into switch (s) { case "Aa": ... }.
class CStringSwitch
{
public:
    // Folds every such switch in statements, and in the blocks below them; the temporaries of a
    // folded switch are marked unused in variables.
    static void Fold(std::vector<SStatement>& statements, const std::vector<SStatement>& all,
                     std::vector<SVariable>& variables);
};
