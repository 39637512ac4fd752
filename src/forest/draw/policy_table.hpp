// The table of what each find policy costs on a run's forest, as unionfind-forest --policies
// writes it.
#pragma once

#include <unionfind/output_buffer.hpp>
#include <vector>

#include "forest/measure/policy_costs.hpp"

namespace unionfind {

// The table of the costs, a row a policy, and what its columns count.
void writePolicyTable(const std::vector<PolicyCost>& costs, int nodes, OutputBuffer& out);

}  // namespace unionfind
