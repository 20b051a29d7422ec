// dfe/xml/qzd_gerador.h — the older XML generator: writes XML as text, element by element,
// for the older document writers and the request messages of the fiscal-document core. The
// caller opens and closes groups and writes typed fields; each value is formatted by its
// field type and checked against the layout's size and occurrence rules, and every breach
// becomes an alert text instead of stopping. The same calls can fill a fixed TXT layout
// (pipe-separated records) when one is loaded.
//
// Differences from the newer writer base: a required empty field is written in the short
// form "<TAG/>" (TagVaziaNoFormatoResumido), a one-character content shorter than the minimum
// is reported, and "%TAGNIVEL%" in the alert template becomes the path of the open groups.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe {

enum class TFormatoGravacao : std::uint8_t { fgXML, fgTXT };

class TGeradorOpcoes {
 public:
  bool IdentarXML = false;
  int TamanhoIdentacao = 3;  // blanks per level
  int FNivelIdentacao = 0;   // current depth, kept by the generator
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  bool RetirarEspacos = true;
  bool RetirarAcentos = true;
  bool SuprimirDecimais = false;
  bool SomenteValidar = false;
  bool TagVaziaNoFormatoResumido = true;
  char32_t DecimalChar = U'.';
  std::string QuebraLinha;
};

class TGerador {
 public:
  std::string ArquivoFormatoXML;
  std::string ArquivoFormatoTXT;
  rtl::TStringList LayoutArquivoTXT;  // empty: no TXT output
  rtl::TStringList ListaDeAlertas;
  TGeradorOpcoes Opcoes;
  std::string Prefixo;  // put in front of every group and field name
  std::string IDNivel;  // the upper-cased ID of the current TXT record
  // "|item|item|": tags starting with an item stay out of the group path / lower the depth.
  std::string IgnorarTagNivel;
  std::string IgnorarTagIdentacao;

  // The path of the open groups, each "<" + name + ">".
  const std::string& TagNivel() const { return FTagNivel; }

  // Opens the group TAG, or closes it when TAG begins with "/".
  void wGrupo(std::string_view TAG, std::string_view ID = "", bool Identar = true);
  // One field. Occurrence: negative skips the field, 1 is required (written even when
  // empty), 0 and above 1 optional. Atributo is written verbatim in the start tag.
  void wCampo(TOrvoTipoCampo Tipo, std::string_view ID, std::string_view TAG, int16_t min, int16_t max,
              int16_t ocorrencias, const rtl::Variant& valor, std::string_view Descricao = "",
              bool ParseTextoXML = true, std::string_view Atributo = "");
  // "CNPJ" (more than 11 digits, or none) or "CPF".
  void wCampoCNPJCPF(std::string_view ID1, std::string_view ID2, std::string_view CNPJCPF, bool obrigatorio = true,
                     bool PreencheZeros = true);
  // The party's CNPJ / CPF for Brazil (1058), an empty element for any other country.
  void wCampoCNPJ(std::string_view ID, std::string_view CNPJ, int cPais, bool obrigatorio = true);
  void wCampoCPF(std::string_view ID, std::string_view CPF, int cPais, bool obrigatorio = true);
  void wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao, std::string_view Alerta);
  // Appends a ready-made fragment unchanged.
  void wTexto(std::string_view Texto) { ArquivoFormatoXML.append(Texto); }

  // TXT layout: the record lines of a group, the fields' values, and the final clean-up.
  void gtNivel(std::string_view ID);
  void gtCampo(std::string_view Tag, std::string_view ConteudoProcessado);
  void gtAjustarRegistros(std::string_view ID);

  // Writes the XML or TXT text as the only line of a Windows-1252 text file.
  bool SalvarArquivo(const std::string& CaminhoArquivo, TFormatoGravacao FormatoGravacao = TFormatoGravacao::fgXML);

 private:
  void Escrever(std::string_view linha);
  void CampoDocumentoPorPais(std::string_view ID, std::string_view tag, int tamanho, std::string_view descricao,
                             bool (*valido)(std::string_view), std::string_view documento, int cPais,
                             bool obrigatorio);
  std::string FTagNivel;
};

}  // namespace orvo::dfe
