// nfse/providers/bauhaus/nfse_r_json_nota.h — the reader of the JSON notes shared by the REST
// providers Bauhaus, Aspec and eISS, and of the INI form Bauhaus and Aspec also accept.
//
// JSON: a text mentioning "DadosNfse" anywhere is read as an NFS-e ("DadosNfse" object), any other
// as an RPS ("DadosNota" object). The text is freed of accents before parsing, and every member
// read is freed of them again (a "\u00e9" escape would otherwise bring the accent back). A
// document without its root object reads nothing and answers false (the note keeps what it held,
// apart from tpXML); a text that is not JSON raises the parser's error; an empty text raises
// "Arquivo Json não carregado.". After reading, the service description is split into items when
// it holds them.
//
// The three providers' readers differ only in the points of TFormaLeitorJson.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::foundation {
class TOrvoJSONObject;
}  // namespace orvo::foundation

namespace orvo::nfse {

enum class TFormaIniJson : std::uint8_t { Nenhuma, Aspec, Bauhaus };

// How one provider's reader departs from the others.
struct TFormaLeitorJson {
  bool CopiarTpXml;        // the note's tpXML follows the reader's after reading
  bool QuebraIgnoraCaixa;  // the line-break text is replaced ignoring letter case
  bool DataRpsNaNota;      // "Rps"."DataEmissao" also sets the note's DataEmissao
  TFormaIniJson Ini;       // which INI form LerIni reads (none: the base reader's)
};

class TNFSeRNotaJson : public TNFSeRClass {
 public:
  TNFSeRNotaJson(IOrvoNFSeXProvider& AOwner, TFormaLeitorJson AForma);

  bool LerXml() override;
  // The INI form of the provider (see the source for the sections and keys); true.
  bool LerIni() override;

  // The NFS-e ("DadosNfse") and the RPS ("DadosNota") forms of the already accent-free text.
  bool LerJsonNfse(const std::string& ATexto);
  bool LerJsonRps(const std::string& ATexto);

 private:
  using TJson = foundation::TOrvoJSONObject;
  // The form's root object read into the note ("DadosNfse" with ANfse, else "DadosNota").
  bool LerJson(const std::string& ATexto, bool ANfse);
  std::string T(const TJson& AObj, std::string_view ANome) const;
  std::string ComQuebras(const std::string& ATexto) const;
  void LerComuns(TJson& AObj, bool ANfse);
  void LerValores(TJson& AObj);
  void LerPrestadorCompleto(TJson* AObj);
  void LerEnderecoEContato(TJson& AObj, TEndereco& AEndereco, TContato& AContato);
  void LerTomador(TJson* AObj);
  void LerRps(TJson* AObj);
  void LerServicos(TJson& AObj);
  void CalcularTotais();

  void LerIniNfseJson(const rtl::TMemIniFile& AIni);
  void LerIniRpsJson(const rtl::TMemIniFile& AIni);
  void LerIniTomador(const rtl::TMemIniFile& AIni);
  void LerIniIdentificacaoRps(const rtl::TMemIniFile& AIni, bool ANfse);
  void LerIniServico(const rtl::TMemIniFile& AIni, bool ANfse);
  void LerIniItens(const rtl::TMemIniFile& AIni);
  void LerIniValores(const rtl::TMemIniFile& AIni, bool ANfse);

  TFormaLeitorJson FForma;
};

}  // namespace orvo::nfse
