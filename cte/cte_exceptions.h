// cte/cte_exceptions.h — the exception of the CT-e component: a document it cannot handle.
#pragma once
#include "dfe/exceptions.h"

namespace orvo::cte {

class EOrvoCTeException : public dfe::EOrvoDFeException {
 public:
  using dfe::EOrvoDFeException::EOrvoDFeException;
};

}  // namespace orvo::cte
