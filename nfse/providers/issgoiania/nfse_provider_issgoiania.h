// nfse/providers/issgoiania/nfse_provider_issgoiania.h — the ISSGoiania provider (an ABRASF 2.00
// layout with the city's own schema, nfse_gyn_v02.xsd).
//
// The city offers two operations only: the unit emission ("GerarNfse") and the query by RPS
// ("ConsultarNfseRps"), each "ws:<operation>" holding "ws:ArquivoXML" with the message escaped; no
// header, no client certificate. The unit request is signed as a whole (no reference URI) and its
// signature is then moved to the end of "Rps", where the city's schema wants it: the move works on
// the text, after signing, so the signed bytes stay as they were signed.
//
// A reply message of code "L000" is an alert, with or without a text. The names of the cities in
// the addresses of the returned notes come from "CidadesISSGoiania.txt" beside the program (lines
// "code;name;UF", the code without its first digit), read once per provider.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The namespace of the city's messages (its schema's target namespace).
inline constexpr const char* kNameSpaceISSGoiania = "http://nfse.goiania.go.gov.br/xsd/nfse_gyn_v02.xsd";
// The city's web-service namespace; the SOAP action is it followed by the operation.
inline constexpr const char* kServicoISSGoiania = "http://nfse.goiania.go.gov.br/ws/";
// The city file's name in the program's folder.
inline constexpr const char* kArquivoCidadesISSGoiania = "CidadesISSGoiania.txt";

// One line of the city file: "code;name;UF" (a line with fewer fields gives the ones it has).
struct TCidadeISSGoiania {
  std::string Codigo;
  std::string Nome;
  std::string UF;
};

// The lines of the city file's text (Windows-1252 or UTF-8), each field trimmed; empty lines out.
std::vector<TCidadeISSGoiania> LerCidadesISSGoiania(std::string_view ATexto);
// The line of the municipality code ACodigoMunicipio (compared without its first character); none
// when no line has it.
const TCidadeISSGoiania* CidadeISSGoiania(const std::vector<TCidadeISSGoiania>& ACidades,
                                          std::string_view ACodigoMunicipio);

// Dates as date-time; the values the city refuses never written; the RPS carries its identifier,
// "rps" + the digits of the RPS number + its series: the family's writer with the row's options.
using TNFSeW_ISSGoiania200 = TNFSeW_ABRASFv2;

// The family's reader; the row's edits read the addresses of a returned note without the
// "Logradouro" fallback (the taker's without a country), their city names (and a missing state)
// from the city file. The old name stays valid.
using TNFSeR_ISSGoiania200 = TNFSeR_ABRASFv2;

using TOrvoNFSeXWebserviceISSGoiania200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of the ABRASF 2.0x family (its settings and its client table in
// nfse_provider_issgoiania.cpp) with its own writer, reader, signature place, alert code, replies
// and city file.
class TOrvoNFSeProviderISSGoiania200
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSGoiania200, TNFSeR_ABRASFv2> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // The unit request's signature moved to the end of "Rps" before the base check.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;

  // "L000" is always an alert and never an error; every other code as the layout says.
  bool CodigoIndicaAlerta(const std::string& ACodigo, const std::string& AMensagem,
                          const std::string& ACorrecao) override;
  bool CodigoIndicaErro(const std::string& ACodigo, const std::string& AMensagem,
                        const std::string& ACorrecao) override;

  // The messages, the receipt date and the protocol; in unit (or synchronous) mode every returned
  // NFS-e kept in the note of its RPS, else of its number, else the one note sent, and saved.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // The messages (Sucesso without errors); the "CompNfse" of the root: its cancellation date, its
  // number, code and issue date, kept in the note of its number, else of its RPS, and saved.
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;

  // The city file read: "CidadesISSGoiania.txt" in the program's folder unless ArquivoCidades
  // names another file. Read on first use and kept for the provider's life; a missing file gives
  // no lines.
  const std::vector<TCidadeISSGoiania>& Cidades();
  std::string ArquivoCidades;

 private:
  std::optional<std::vector<TCidadeISSGoiania>> FCidades;
};
extern const TOrvoNFSeProviderISSGoiania200::TLinha kLinhaISSGoiania200;

// The signed unit request with its first signature moved to the end of "Rps": every copy of it
// taken out, the text cut after the first "</InfDeclaracaoPrestacaoServico>", the signature,
// "</Rps>" and "</GerarNfseEnvio>" put after it. A request without a signature or without the
// declaration comes back unchanged.
std::string MoverAssinaturaParaRpsISSGoiania(const std::string& AEnvio);

}  // namespace orvo::nfse
