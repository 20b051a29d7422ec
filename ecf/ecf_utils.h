// ecf/ecf_utils.h — helpers shared by the fiscal printer component and its drivers.
#pragma once
#include <string>

namespace orvo::ecf {

// Fills the positions of one letter of a line mask with a value: the result has the mask's
// length; every position of another letter keeps the line's character (a blank past its end);
// the letter's positions, in mask order and wherever they lie, take the value's characters from
// the first (left-aligned, the value cut on its right) or from the last (right-aligned, cut on
// its left), blanks where the value runs out. Characters, not bytes, are counted, so an accented
// description is never split inside a character.
std::string PreencheCampoDaMascara(const std::string& Linha, const std::string& Mascara, char Letra,
                                   const std::string& Valor, bool AlinharADireita);

}  // namespace orvo::ecf
