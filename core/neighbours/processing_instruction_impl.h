#ifndef ORVEL_CORE_NEIGHBOURS_PROCESSING_INSTRUCTION_IMPL_H
#define ORVEL_CORE_NEIGHBOURS_PROCESSING_INSTRUCTION_IMPL_H

// The processing instruction and entity reference kinds belong to the markup parser.
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"

#endif
