// nfse/xml/nfse_secoes_ini.h — the sections of a note's INI form as a reader reads them: an
// ordered list a provider-version's row edits.
//
// A reader reads a note's INI form section by section in its layout's order, one list made once
// per family and copied into each reader, like the groups of its documents. A city whose notes
// carry sections of their own, or read one otherwise, edits its reader's list as it edits a group
// (nfse/xml/nfse_lista_campos.h: insert, drop, move, replace): the key is the section's name (or
// the name of the family's reading that takes several sections), the reading a function of the
// reader.
#pragma once
#include <string_view>

#include "nfse/xml/nfse_lista_campos.h"
#include "platform/rtl/ini_files.h"

namespace orvo::nfse {

template <class TLeitor>
struct TSecaoIniLida {
  std::string_view Chave = {};
  void (*Ler)(TLeitor& ALeitor, const rtl::TMemIniFile& AIni) = nullptr;
};

template <class TLeitor>
class TSecoesIni : public TListaOrdenada<TSecaoIniLida<TLeitor>> {
 public:
  using TListaOrdenada<TSecaoIniLida<TLeitor>>::TListaOrdenada;
  void TrocarLeitura(std::string_view AChave, void (*ALer)(TLeitor&, const rtl::TMemIniFile&)) {
    this->Campo(AChave).Ler = ALer;
  }
  // Every section of the list, in its order, read from AIni into ALeitor's note.
  void Ler(TLeitor& ALeitor, const rtl::TMemIniFile& AIni) const {
    for (const TSecaoIniLida<TLeitor>& secao : this->Campos()) secao.Ler(ALeitor, AIni);
  }
};

}  // namespace orvo::nfse
