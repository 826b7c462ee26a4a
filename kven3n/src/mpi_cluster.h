// The processes of an MPI run (Open MPI): one rank per process.
#pragma once

#include "cluster.h"

#include <memory>

namespace kven3n {

// Joins the MPI run when the program was started by an MPI launcher (mpirun sets the rank in
// the environment); returns null otherwise, and the program runs as a lone process.
std::unique_ptr<Cluster> join_mpi_run(int& argc, char**& argv);

} // namespace kven3n
