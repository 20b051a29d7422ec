// nfse/national/nfse_padrao_nacional_test_support.h — a stand-in of the national NFS-e REST API
// on the loopback HTTPS port that demands the test PKI's client certificate, as strict as the
// national environment in homologation. A posted DPS or event request is unpacked (Base64,
// gunzip), validated against the national schemas and its signature and certificate chain checked
// by xmlsec1 (trusting the test CA); the environment (tpAmb 2), the DPS id's composition and its
// agreement with the DPS, and the duplicates are checked. An accepted DPS is answered with its
// NFS-e: numbered after the issuer's last one, with the values the environment computes (the
// deductions, the ISS base and amount, the withholdings, the net value), signed with the
// loopback server's key. Cancellations are registered only for a note it issued, once; the
// queries by access key, by DPS id and of events answer from what it issued, which it keeps in a
// folder of its own (read back at the next start). A component set up against it takes its
// addresses from a municipality table of the test's own, whose "PadraoNacional" section points
// every service at the stand-in.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/xml/nfse_tab_servicos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "resources/resources.h"
#include "tests/support/conferencia_dfe.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

namespace fs = std::filesystem;
using orvo::testing::CannedResponse;
using orvo::testing::LoopbackHttpServer;
using orvo::testing::LoopbackPort;
using orvo::testing::RecordedRequest;

constexpr const char* kNsNacional = "http://www.sped.fazenda.gov.br/nfse";

inline fs::path PastaSchemasNacional() {
  return orvo::testing::SharedDataDir() / "schemas" / "nfse-nacional" / "v1.01-libxml2";
}

// The document packed as the national API packs it: gzip, then Base64.
inline std::string EmpacotarNacional(const std::string& AXml) {
  return foundation::EncodeBase64(foundation::ComprimirTextoGZip(AXml));
}

// The national API's answer to an event request it registered: the registered event (its Id the
// request's key, event type and request number, its sequence and processing time, the request's
// note key) packed in "eventoXmlGZipB64".
inline std::string EventoRegistradoJson(const std::string& AChave, const std::string& ATipo, int APedido = 1) {
  char pedido[4];
  std::snprintf(pedido, sizeof pedido, "%03d", APedido);
  const std::string evento = std::string("<evento xmlns=\"") + kNsNacional + "\" versao=\"1.01\"><infEvento Id=\"EVT" +
                             AChave + ATipo + pedido + "\"><nSeqEvento>" + std::to_string(APedido) +
                             "</nSeqEvento><dhProc>2026-12-14T10:11:40-03:00</dhProc><pedRegEvento><infPedReg><chNFSe>" +
                             AChave + "</chNFSe></infPedReg></pedRegEvento></infEvento></evento>";
  return "{\"dataHoraProcessamento\":\"2026-12-14T10:11:40-03:00\",\"eventoXmlGZipB64\":\"" +
         foundation::EncodeBase64(foundation::ComprimirTextoGZip(evento)) + "\"}";
}

// The same answer to the event request AXmlPedido (its infPedReg Id: "PRE" + key + event type +
// request number); empty for a request without that Id.
inline std::string EventoRegistradoDoPedidoJson(const std::string& AXmlPedido) {
  std::smatch id;
  if (!std::regex_search(AXmlPedido, id, std::regex("<infPedReg[^>]*\\sId=\"PRE([0-9]{50})([0-9]{6})([0-9]{3})\"")))
    return "";
  return EventoRegistradoJson(id.str(1), id.str(2), std::stoi(id.str(3)));
}

inline CannedResponse RespostaJson(const std::string& ACorpo, int AStatus = 200) {
  CannedResponse r = CannedResponse::Text(ACorpo, "application/json");
  r.status = AStatus;
  if (AStatus != 200) r.reason = AStatus == 201 ? "Created" : AStatus == 404 ? "Not Found" : "Bad Request";
  return r;
}

// A DPS of a CNPJ provider in São Paulo with a taker, an intermediary and federal taxes.
inline void PreencherNota(TNFSe& n) {
  n.IdentificacaoRps.Numero = "123";
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissaoRps = rtl::EncodeDateTime(2026, 12, 14, 9, 30, 0, 0);
  n.Competencia = rtl::EncodeDate(2026, 12, 14);
  n.verAplic = "Orvo-1.0";
  n.tpEmit = TtpEmit::tePrestador;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Prestador.RazaoSocial = "Oficina de Sistemas Ltda";
  n.Prestador.NomeFantasia = "Oficina";
  n.Prestador.Endereco.Endereco = "Rua das Flores";
  n.Prestador.Endereco.Numero = "10";
  n.Prestador.Endereco.Bairro = "Centro";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  n.Prestador.Endereco.xMunicipio = "Sao Paulo";
  n.Prestador.Endereco.UF = "SP";
  n.Prestador.Endereco.CEP = "01001000";
  n.Prestador.Contato.Telefone = "1133334444";
  n.Prestador.Contato.Email = "fiscal@oficina.com.br";
  n.OptanteSN = TOptanteSN::osnNaoOptante;
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;

  n.Tomador.IdentificacaoTomador.CpfCnpj = "11144477735";
  n.Tomador.RazaoSocial = "Maria da Silva";
  n.Tomador.Endereco.Endereco = "Avenida Paulista";
  n.Tomador.Endereco.Numero = "1000";
  n.Tomador.Endereco.Complemento = "Sala 5";
  n.Tomador.Endereco.Bairro = "Bela Vista";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.CEP = "01310100";
  n.Tomador.Contato.Email = "maria@exemplo.com.br";

  n.Intermediario.Identificacao.CpfCnpj = "11444777000161";
  n.Intermediario.RazaoSocial = "Agencia Intermediaria SA";
  n.Intermediario.Endereco.Endereco = "Rua Augusta";
  n.Intermediario.Endereco.Numero = "50";
  n.Intermediario.Endereco.Bairro = "Consolacao";
  n.Intermediario.Endereco.CodigoMunicipio = "3550308";
  n.Intermediario.Endereco.CEP = "01305000";

  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.ItemListaServico = "010101";
  n.Servico.Discriminacao = "Desenvolvimento de sistema;Parcela 1";
  n.Servico.CodigoNBS = "115021000";
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.DescontoIncondicionado = 50;
  n.Servico.Valores.tribMun.tribISSQN = TtribISSQN::tiOperacaoTributavel;
  n.Servico.Valores.tribMun.tpRetISSQN = TtpRetISSQN::trNaoRetido;
  n.Servico.Valores.tribMun.pAliq = 2;
  n.Servico.Valores.tribFed.CST = TCST::cst01;
  n.Servico.Valores.tribFed.vBCPisCofins = 950;
  n.Servico.Valores.tribFed.pAliqPis = 0.65;
  n.Servico.Valores.tribFed.pAliqCofins = 3;
  n.Servico.Valores.tribFed.vPis = 6.18;
  n.Servico.Valores.tribFed.vCofins = 28.5;
  n.Servico.Valores.tribFed.tpRetPisCofins = TtpRetPisCofins::trpcNaoRetido;
  n.Servico.Valores.tribFed.vRetIRRF = 15;
  n.Servico.Valores.totTrib.vTotTribFed = 100;
  n.Servico.Valores.totTrib.vTotTribEst = 0;
  n.Servico.Valores.totTrib.vTotTribMun = 19;
}

// The reader of the environment: the national reader, with the municipality table at hand.
class TLeitorDoAmbiente : public TNFSeR_PadraoNacional {
 public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
  using TNFSeR_PadraoNacional::LerMunicipioIbge;
};

// The writer with the NFS-e document as its root, as the own-API writers and the national
// environment make it.
class TEscritorNFSe : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  bool GerarXml() override {
    ListaDeAlertas.Clear();
    Document().Clear();
    TNode nfse = GravarNFSe();
    Document().SetRoot(std::move(nfse));
    return true;
  }
};

// The codes the stand-in answers a refusal with, in the national environment's message form
// ("codigo", "descricao", "complemento").
namespace codigo {
inline constexpr const char* kCorpo = "E0001";              // the body is not the JSON member packed
inline constexpr const char* kEsquema = "E0002";            // the document fails its schema
inline constexpr const char* kAssinatura = "E0003";         // signature or certificate chain refused
inline constexpr const char* kAmbiente = "E0004";           // tpAmb is not 2 (homologation)
inline constexpr const char* kIdentificador = "E0005";      // an Id disagrees with the document
inline constexpr const char* kNfseDesconhecida = "E0006";   // no NFS-e of that key was issued here
inline constexpr const char* kChaveDoCaminho = "E0007";     // the key of the path is not the request's
inline constexpr const char* kAutor = "E0008";              // the author is not the note's issuer
inline constexpr const char* kNfseCancelada = "E0009";      // the note is already cancelled
inline constexpr const char* kEventoRepetido = "E0010";     // that request of that event exists
inline constexpr const char* kEventoNaoTratado = "E0011";   // an event type this service does not register
inline constexpr const char* kDpsDuplicada = "E0014";       // the DPS was already converted into an NFS-e
inline constexpr const char* kAcesso = "E0015";             // the provider's key or login is missing or wrong
}  // namespace codigo

// A value rounded to the cent, halves away from zero.
inline double Centavos(double AValor) { return std::round(AValor * 100.0 + (AValor >= 0 ? 1e-9 : -1e-9)) / 100.0; }

// The ISS rate the environment's municipal parameters give a municipality of the national
// system when the DPS states none (São Paulo, the municipality it serves: 5% for every service).
inline constexpr double kAliquotaMunicipal = 5.0;

// The values the national environment computes for the NFS-e of a DPS read into the note: the
// deductions or reductions (their amount, or their percentage of the service value), the
// municipal benefit's reduction, the ISS base (service value less the unconditional discount,
// the deductions and the benefit; nothing when the operation is not taxable or exempt), the ISS at
// the DPS's rate (the municipal parameter's when it states none), the withholdings (social
// security, IRRF, the social contributions withheld, which the DPS declares together in
// "vRetCSLL" (its PIS and COFINS are the provider's own debts, not withheld), and the ISS when the
// taker or the intermediary withholds it) and the net value (service value less both discounts
// and the withholdings). The note's service values take the base, rate, ISS and net value; its
// NFS-e data all of them.
inline TValoresNfse CalcularValoresDaNfse(TNFSe& ANota) {
  TValores& v = ANota.Servico.Valores;
  const TtribMun& mun = v.tribMun;
  const TtribFed& fed = v.tribFed;
  TValoresNfse r;
  r.vCalcDR = Centavos(v.ValorDeducoes > 0 ? v.ValorDeducoes : v.ValorServicos * v.AliquotaDeducoes / 100.0);
  const double antesDoBeneficio = v.ValorServicos - v.DescontoIncondicionado - r.vCalcDR;
  if (mun.tpBM == TtpBM::tbReducaoBCvalor) r.vCalcBM = mun.vRedBCBM;
  else if (mun.tpBM == TtpBM::tbReducaoBCperc) r.vCalcBM = Centavos(antesDoBeneficio * mun.pRedBCBM / 100.0);
  const bool tributavel = mun.tribISSQN == TtribISSQN::tiOperacaoTributavel && mun.tpBM != TtpBM::tbIsencao;
  r.BaseCalculo = tributavel ? std::max(0.0, Centavos(antesDoBeneficio - r.vCalcBM)) : 0.0;
  r.Aliquota = tributavel ? (mun.pAliq > 0 ? mun.pAliq : kAliquotaMunicipal) : 0.0;
  r.ValorIss = Centavos(r.BaseCalculo * r.Aliquota / 100.0);

  const bool issRetido = mun.tpRetISSQN != TtpRetISSQN::trNaoRetido;
  r.vTotalRet = Centavos(fed.vRetCP + fed.vRetIRRF + fed.vRetCSLL + (issRetido ? r.ValorIss : 0.0));
  r.ValorLiquidoNfse = Centavos(v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado - r.vTotalRet);

  v.ValorDeducoes = r.vCalcDR;
  v.BaseCalculo = r.BaseCalculo;
  v.Aliquota = r.Aliquota;
  v.ValorIss = r.ValorIss;
  v.ValorIssRetido = issRetido ? r.ValorIss : 0.0;
  v.ValorLiquidoNfse = r.ValorLiquidoNfse;
  ANota.infNFSe.valores = r;
  return r;
}

class TServicoNacionalDeTeste {
 public:
  // The stand-in of the component's provider; what it issues is kept in ARegistros (read back
  // now when it holds records), or in a folder of its own that goes with it when none is given.
  explicit TServicoNacionalDeTeste(TOrvoNFSeX& ANFSe, fs::path ARegistros = {})
      : FNFSe(ANFSe), FRegistros(ARegistros.empty() ? FPasta.path() / "registros" : std::move(ARegistros)) {
    fs::create_directories(FRegistros);
    Carregar();
  }

  LoopbackHttpServer Servidor;
  // The base address the municipality table gives every service.
  std::string Base() const { return Servidor.Url(LoopbackPort::HttpsClientCert, "/SefinNacional"); }
  // The public link of a note issued here, "%CodVerif%" standing for the note's access key: the
  // stand-in's own address, on the port that asks no client certificate, as a consultation page
  // is opened from the printed QR code (no page is served there).
  std::string ModeloDoLink() const { return Servidor.Url(LoopbackPort::Https, "/consulta?chave=%CodVerif%"); }
  // The folder of what it issued: "<key>-nfse.xml" a note, "<key>-<event>-<request>-evento.xml"
  // an event registered.
  const fs::path& Registros() const { return FRegistros; }

  // Verdict on a signed document: empty when valid against the schema and its signature holds,
  // its certificate issued by the test CA.
  std::string Conferir(const std::string& AXml, const char* ASchema, const char* AElemento) {
    const std::string e = ConferirEsquema(AXml, ASchema);
    return !e.empty() ? "schema: " + e : ConferirAssinatura(AXml, AElemento);
  }

  // The member of a posted JSON body unpacked.
  static std::string Desempacotar(const RecordedRequest& APedido, const char* AMembro) {
    auto json = foundation::TOrvoJSONObject::Parse(APedido.body);
    return foundation::DescomprimirTexto(foundation::DecodeBase64(json->GetAsString(AMembro)));
  }

  // The NFS-e of a DPS, as the national environment issues it: number ANumero (also its
  // sequence number), the values computed, the DPS embedded as it was signed, signed.
  std::string NfseDoDps(const std::string& ADps, const std::string& ANumero) {
    return EscreverNfse(ADps, ANumero, ANumero, Agora());
  }
  // The same processed at AProcessamento ("2026-12-14T10:31:00-03:00"): a municipal city that
  // issued the note at that moment and composes it later.
  std::string NfseDoDps(const std::string& ADps, const std::string& ANumero, const std::string& AProcessamento) {
    return EscreverNfse(ADps, ANumero, ANumero, AProcessamento);
  }

  // Every service of the national API, as the environment answers it: POST "/nfse" (a DPS into
  // its NFS-e, or the refusal with the error list; without the NFS-e member when AComNfse is
  // off), GET "/nfse/<key>", GET "/dps/<id>", POST and GET "/nfse/<key>/eventos[/<type>[/<n>]]".
  void AtenderEmissao(bool AComNfse = true) {
    Servidor.Route("/SefinNacional/nfse",
                   Guardado([this, AComNfse](const RecordedRequest& p) { return Emitir(p, AComNfse); }));
    Servidor.Route("/SefinNacional/nfse/*", Guardado([this](const RecordedRequest& p) { return Nota(p); }));
    Servidor.Route("/SefinNacional/dps/*", Guardado([this](const RecordedRequest& p) { return Dps(p); }));
    Servidor.Route("/SefinNacional/danfse/*", Guardado([this](const RecordedRequest& p) { return Danfse(p); }));
  }

  // The access a municipal provider's own API demands besides the client certificate (its key in a
  // header or in the query, a login): what is wrong with the request's, empty when it may pass.
  // Unset, every request passes. A request refused here is answered 401 with "E0015".
  std::function<std::string(const RecordedRequest&)> ConferirAcesso;
  // The handler behind the access check.
  orvo::testing::RequestHandler Guardado(orvo::testing::RequestHandler AAtender) {
    return [this, AAtender = std::move(AAtender)](const RecordedRequest& APedido) {
      if (ConferirAcesso)
        if (const std::string e = ConferirAcesso(APedido); !e.empty())
          return Recusa(401, codigo::kAcesso, "Acesso negado: " + e);
      return AAtender(APedido);
    };
  }

  // What became of a DPS the service received: refused with the code, its text, status and
  // complement, or issued as the NFS-e of that key and number.
  struct Emissao {
    int status = 201;
    std::string codigo, descricao, complemento, idDps;
    std::string chave, numero, nfse;
    bool Emitida() const { return codigo.empty(); }
  };
  // A DPS as the environment takes it, whatever carried it: checked against the national schema,
  // its signature and certificate chain, the homologation environment and its Id; refused when it
  // was converted before; otherwise issued with the issuer's next number, kept in the records.
  // Without AAssinaturaExigida (a municipal carrier whose batch takes its DPS unsigned) a DPS may
  // come without a signature; one it carries is still verified. A provider whose own API publishes
  // a narrower DPS schema (ISSNet's) has its DPS checked against that one, AEsquema, instead.
  // AMunicipioDoId, when given, is the municipality the provider's homologation composes every DPS
  // Id with (ISSNet's test city), in place of the DPS's cLocEmi.
  Emissao EmitirDps(const std::string& ADps, bool AAssinaturaExigida = true, const fs::path& AEsquema = {},
                    const std::string& AMunicipioDoId = {}) {
    Emissao r;
    r.idDps = Atributo(ADps, "infDPS", "Id");
    if (const std::string e = ConferirEsquema(ADps, AEsquema.empty() ? PastaSchemasNacional() / "DPS_v1.01.xsd" : AEsquema);
        !e.empty())
      return Recusada(std::move(r), 400, codigo::kEsquema, "DPS fora do leiaute: " + e);
    const bool assinada = ADps.find(":Signature") != std::string::npos || ADps.find("<Signature") != std::string::npos;
    if (AAssinaturaExigida || assinada)
      if (const std::string e = ConferirAssinatura(ADps, "infDPS"); !e.empty())
        return Recusada(std::move(r), 400, codigo::kAssinatura, "Assinatura da DPS inválida", e);
    return Converter(ADps, std::move(r), AMunicipioDoId);
  }

  // A whole NFS-e document the taxpayer wrote (a municipal own API that takes the note instead of
  // the DPS): checked as it came against the national NFS-e schema, which requires the document's
  // signature, and that signature and its certificate chain verified on "infNFSe"; then the DPS it
  // holds (covered by that signature) is converted as a posted DPS is, the city numbering the note
  // itself whatever number the document carried. AEsquema, when given, is the form of the national
  // NFS-e schema the provider's layout is published with (SilTecnologia's placeholder number 0).
  Emissao EmitirNfseDoContribuinte(const std::string& ANfse, const fs::path& AEsquema = {}) {
    Emissao r;
    r.idDps = Atributo(ANfse, "infDPS", "Id");
    if (const std::string e =
            ConferirEsquema(ANfse, AEsquema.empty() ? PastaSchemasNacional() / "NFSe_v1.01.xsd" : AEsquema);
        !e.empty())
      return Recusada(std::move(r), 400, codigo::kEsquema, "NFS-e fora do leiaute: " + e);
    if (const std::string e = ConferirAssinatura(ANfse, "infNFSe"); !e.empty())
      return Recusada(std::move(r), 400, codigo::kAssinatura, "Assinatura da NFS-e inválida", e);
    const size_t inicio = ANfse.find("<DPS"), fim = ANfse.rfind("</DPS>");
    if (inicio == std::string::npos || fim == std::string::npos || fim < inicio)
      return Recusada(std::move(r), 400, codigo::kEsquema, "NFS-e sem a DPS");
    std::string dps = ANfse.substr(inicio, fim + 6 - inicio);
    // The DPS inherits the note's namespace: declared on it, it reads alone.
    if (dps.find("xmlns=", 0) == std::string::npos || dps.find("xmlns=") > dps.find('>'))
      dps.insert(4, std::string(" xmlns=\"") + kNsNacional + "\"");
    return Converter(dps, std::move(r));
  }

  // A DPS whose message a municipal carrier checked against its provider's own published schema
  // (Betha's DPS differs from the national one, so the national schema is not asked): ADpsAssinada
  // is the DPS in the national namespace as the provider signed it, its identifier attribute named
  // AAtributoId, whose signature and certificate chain are verified on infDPS; ADps is the same DPS
  // as the environment reads it (no prefix, "Id"), then converted as a posted DPS is.
  Emissao EmitirDpsDoEsquemaDoProvedor(const std::string& ADpsAssinada, const std::string& ADps,
                                       const std::string& AAtributoId) {
    Emissao r;
    r.idDps = Atributo(ADps, "infDPS", "Id");
    {
      std::lock_guard<std::mutex> trava(FTrava);
      const fs::path arquivo = FPasta.path() / "conferir.xml";
      std::ofstream(arquivo, std::ios::binary) << ADpsAssinada;
      const auto v = orvo::testing::RunCommand("xmlsec1 --verify --id-attr:" + AAtributoId + " " + kNsNacional +
                                                   ":infDPS --trusted-pem " +
                                                   (orvo::testing::TestPkiDir() / "ca.pem").string() + " " +
                                                   arquivo.string(),
                                               true);
      if (v.status != 0) return Recusada(std::move(r), 400, codigo::kAssinatura, "Assinatura da DPS inválida", v.output);
    }
    return Converter(ADps, std::move(r));
  }

 private:
  static Emissao Recusada(Emissao r, int AStatus, const char* ACodigo, std::string ADescricao,
                          std::string AComplemento = "") {
    r.status = AStatus;
    r.codigo = ACodigo;
    r.descricao = std::move(ADescricao);
    r.complemento = std::move(AComplemento);
    return r;
  }

  // A DPS whose schema and signature were checked, as the environment converts it: the
  // homologation environment and its Id checked, refused when it was converted before; otherwise
  // issued with the issuer's next number, kept in the records.
  Emissao Converter(const std::string& ADps, Emissao r, const std::string& AMunicipioDoId = {}) {
    const auto recusa = [&](int AStatus, const char* ACodigo, std::string ADescricao, std::string AComplemento = "") {
      return Recusada(std::move(r), AStatus, ACodigo, std::move(ADescricao), std::move(AComplemento));
    };
    const std::string& dps = ADps;
    const std::string idDps = r.idDps;
    if (Elemento(dps, "tpAmb") != "2")
      return recusa(400, codigo::kAmbiente, "DPS de produção enviada ao ambiente de homologação");
    const std::string emitente = Documento(dps, "prest");
    const std::string composto = "DPS" + (AMunicipioDoId.empty() ? Elemento(dps, "cLocEmi") : AMunicipioDoId) + (emitente.size() == 11 ? "1" : "2") +
                                 Zeros(emitente, 14) + Zeros(Elemento(dps, "serie"), 5) +
                                 Zeros(Elemento(dps, "nDPS"), 15);
    if (idDps != composto)
      return recusa(400, codigo::kIdentificador, "Identificador da DPS difere do composto por seu conteúdo",
                    "esperado " + composto);

    std::lock_guard<std::mutex> trava(FEstado);
    if (auto it = FPorDps.find(idDps); it != FPorDps.end())
      return recusa(400, codigo::kDpsDuplicada, "DPS já convertida em NFS-e",
                    "Chave de acesso da NFS-e gerada: " + it->second);
    // A substitute DPS replaces a note of the same issuer that is still in force.
    const std::string substituida = Elemento(dps, "chSubstda");
    Registro* anterior = nullptr;
    if (!substituida.empty()) {
      const auto it = FNotas.find(substituida);
      if (it == FNotas.end()) return recusa(400, codigo::kNfseDesconhecida, "NFS-e substituída não encontrada", substituida);
      anterior = &it->second;
      if (anterior->emitente != emitente)
        return recusa(400, codigo::kAutor, "NFS-e substituída é de outro emitente", substituida);
      if (anterior->cancelada) return recusa(400, codigo::kNfseCancelada, "NFS-e substituída já cancelada", substituida);
    }
    const std::string numero = std::to_string(++FUltimoNumero[emitente]);
    const std::string processamento = Agora();
    std::string nfse;
    try {
      nfse = EscreverNfse(dps, numero, std::to_string(++FSequencia), processamento);
    } catch (const std::exception& e) {
      --FUltimoNumero[emitente];
      --FSequencia;
      return recusa(500, "E9999", std::string("Falha no processamento da DPS: ") + e.what());
    }
    Registro reg;
    reg.chave = Atributo(nfse, "infNFSe", "Id").substr(3);
    reg.idDps = idDps;
    reg.emitente = emitente;
    reg.numero = numero;
    reg.nfse = nfse;
    Guardar(reg.chave + "-nfse.xml", nfse);
    FPorDps[idDps] = reg.chave;
    FNotas[reg.chave] = reg;
    // The environment itself registers the substituted note's cancellation by substitution.
    if (anterior != nullptr) {
      const std::string motivo = Elemento(dps, "xMotivo", "subst");
      const std::string pedido =
          std::string("<pedRegEvento xmlns=\"") + kNsNacional + "\" versao=\"1.01\"><infPedReg Id=\"PRE" + substituida +
          "105102001\"><tpAmb>2</tpAmb><verAplic>SefinNacional_1.0</verAplic><dhEvento>" + processamento +
          "</dhEvento>" + (emitente.size() == 11 ? "<CPFAutor>" + emitente + "</CPFAutor>" : "<CNPJAutor>" + emitente + "</CNPJAutor>") +
          "<chNFSe>" + substituida + "</chNFSe><nPedRegEvento>1</nPedRegEvento><e105102><xDesc>Cancelamento de NFS-e "
          "por Substituicao</xDesc><cMotivo>" + Elemento(dps, "cMotivo", "subst") + "</cMotivo>" +
          (motivo.empty() ? "" : "<xMotivo>" + motivo + "</xMotivo>") + "<chSubstituta>" + reg.chave +
          "</chSubstituta></e105102></infPedReg></pedRegEvento>";
      try {
        RegistrarNaNota(*anterior, "105102", "1", pedido);
      } catch (const std::exception& e) {
        return recusa(500, "E9999", std::string("Falha no registro da substituição: ") + e.what());
      }
    }
    r.chave = reg.chave;
    r.numero = numero;
    r.nfse = nfse;
    return r;
  }

 public:
  // The national API's answer to an emission: the refusal with its message list, or the DPS's
  // NFS-e key and (when AComNfse) the NFS-e packed.
  static CannedResponse RespostaDaEmissao(const Emissao& AEmissao, bool AComNfse = true) {
    if (!AEmissao.Emitida())
      return Recusa(AEmissao.status, AEmissao.codigo.c_str(), AEmissao.descricao, AEmissao.complemento, AEmissao.idDps);
    std::string corpo = Cabecalho() + ",\"idDps\":\"" + AEmissao.idDps + "\",\"chaveAcesso\":\"" + AEmissao.chave + "\"";
    if (AComNfse) corpo += ",\"nfseXmlGZipB64\":\"" + EmpacotarNacional(AEmissao.nfse) + "\"";
    return RespostaJson(corpo + "}", 201);
  }

  // The DANFSe (PDF) of an NFS-e it issued, for GET "/danfse/<key>"; without it that download
  // answers the API's "not found" problem.
  std::function<std::string(const std::string& ANfse)> GerarDanfse;

 private:
  struct Registro {
    std::string chave, idDps, emitente, numero, nfse;
    std::map<std::string, std::string> eventos;  // "<event code>-<request number>" -> registered event
    bool cancelada = false;
  };

  // The text of the first element of that name (without namespace prefix), after APartir.
  static std::string Elemento(const std::string& AXml, const std::string& ANome, const std::string& APartir = "") {
    size_t inicio = APartir.empty() ? 0 : AXml.find("<" + APartir);
    if (inicio == std::string::npos) return {};
    const std::regex re("<" + ANome + "(\\s[^>]*)?>([^<]*)</" + ANome + ">");
    std::smatch m;
    auto comeco = AXml.cbegin() + static_cast<std::ptrdiff_t>(inicio);
    return std::regex_search(comeco, AXml.cend(), m, re) ? m.str(2) : std::string();
  }
  static std::string Atributo(const std::string& AXml, const std::string& AElemento, const std::string& ANome) {
    std::smatch m;
    return std::regex_search(AXml, m, std::regex("<" + AElemento + "\\s[^>]*" + ANome + "=\"([^\"]*)\""))
               ? m.str(1)
               : std::string();
  }
  static std::string Zeros(const std::string& ATexto, size_t ALargura) {
    return ATexto.size() >= ALargura ? ATexto : std::string(ALargura - ATexto.size(), '0') + ATexto;
  }
  static std::string SemPrologo(std::string AXml) {
    if (AXml.starts_with("<?xml")) AXml.erase(0, AXml.find("?>") + 2);
    AXml.erase(0, AXml.find_first_not_of(" \r\n\t"));
    return AXml;
  }

  // Now, as the environment writes its processing times (Brasília time).
  static std::string Agora() { return orvo::testing::dfe::Agora(); }

  std::string ConferirEsquema(const std::string& AXml, const char* ASchema) {
    return ConferirEsquema(AXml, PastaSchemasNacional() / ASchema);
  }
  std::string ConferirEsquema(const std::string& AXml, const fs::path& ASchema) {
    std::lock_guard<std::mutex> trava(FTrava);
    dfe::TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
    std::string msg;
    if (!ssl.Validar(AXml, ASchema.string(), msg) || !msg.empty())
      return msg.empty() ? std::string("inválido") : msg;
    return {};
  }
  std::string ConferirAssinatura(const std::string& AXml, const char* AElemento) {
    std::lock_guard<std::mutex> trava(FTrava);
    const fs::path arquivo = FPasta.path() / "conferir.xml";
    std::ofstream(arquivo, std::ios::binary) << AXml;
    const auto r = dfe::teste::VerificarAssinaturaComXmlsec(arquivo, kNsNacional, AElemento);
    return r.status != 0 ? "assinatura: " + r.output : std::string();
  }

  // The document signed as the environment signs what it issues: the element AElemento (whose Id
  // is AId) of the root, with the loopback server's key and certificate (issued by the test CA).
  std::string AssinarComoAmbiente(const std::string& AXml, const std::string& AElemento, const std::string& AId) {
    std::lock_guard<std::mutex> trava(FTrava);
    const std::string modelo =
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
        "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#" + AId +
        "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/><Transform "
        "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms><DigestMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue></DigestValue></Reference></SignedInfo>"
        "<SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>"
        "</Signature>";
    std::string xml = SemPrologo(AXml);
    xml.insert(xml.rfind("</"), modelo);
    const fs::path entrada = FPasta.path() / "assinar.xml", saida = FPasta.path() / "assinado.xml";
    std::ofstream(entrada, std::ios::binary) << xml;
    const fs::path pki = orvo::testing::TestPkiDir();
    const auto r = orvo::testing::RunCommand(
        "xmlsec1 --sign --privkey-pem " + (pki / "server.key").string() + "," + (pki / "server.pem").string() +
            " --id-attr:Id " + kNsNacional + ":" + AElemento +
            " --node-xpath \"/*/*[local-name()='Signature']\" --output " + saida.string() + " " + entrada.string(),
        true);
    if (r.status != 0) throw std::runtime_error("assinatura do ambiente: " + r.output);
    return SemPrologo(orvo::testing::ReadFileBytes(saida));
  }

  // The NFS-e of a DPS: the note read from the DPS, its number and sequence, the issuer as the
  // register holds it, the values computed; the DPS embedded as it came, signed.
  std::string EscreverNfse(const std::string& ADps, const std::string& ANumero, const std::string& ASequencia,
                           const std::string& AProcessamento) {
    TNFSe nota;
    TLeitorDoAmbiente leitor(*FNFSe.Provider());
    leitor.NFSe = &nota;
    leitor.IniParams = &FNFSe.Configuracoes().Geral().PIniParams();
    leitor.Arquivo = ADps;
    leitor.LerXml();
    // The municipality that issues the note is the one the DPS names (a municipal own API stands
    // for its own municipality): its code opens the note's key, as a real key carries it.
    int municipio = 3550308;
    if (nota.cLocEmi.size() == 7 && nota.cLocEmi.find_first_not_of("0123456789") == std::string::npos)
      municipio = std::stoi(nota.cLocEmi);
    // The municipalities the environment knows by name and state: the component's table, and for
    // one it does not name (a municipal city standing for its own municipality) the built-in table's
    // section of it, so that the place of issue and the issuer's state are that municipality's.
    rtl::TMemIniFile tabela = FNFSe.Configuracoes().Geral().PIniParams();
    if (const std::string secao = std::to_string(municipio); tabela.ReadString(secao, "Nome", "").empty()) {
      std::string uf, nome;
      LerMunicipioDaTabela(&TabelaEmbutida(), municipio, uf, nome);
      if (!nome.empty()) {
        tabela.WriteString(secao, "Nome", nome);
        tabela.WriteString(secao, "UF", uf);
      }
    }
    leitor.IniParams = &tabela;
    // A DPS issued by the provider carries no name or address of its own: the environment takes
    // them from its register. Here the register holds the test company as its example RPS has it,
    // in the municipality issuing: its street in São Paulo's example; elsewhere what the DPS gave
    // of its address, and where it gave no postal code the register's (CepDoCadastro), which the
    // national NFS-e requires of the issuer's address.
    if (nota.Prestador.RazaoSocial.empty()) {
      nota.Prestador.RazaoSocial = "Loja de Teste Ltda";
      TEndereco& e = nota.Prestador.Endereco;
      const auto dado = [](std::string& ACampo, const char* AValor) {
        if (rtl::Trim(ACampo).empty()) ACampo = AValor;
      };
      dado(e.Endereco, "Rua A");
      dado(e.Numero, "10");
      dado(e.Bairro, "Centro");
      e.CodigoMunicipio = std::to_string(municipio);
      if (municipio == 3550308) {
        e.xMunicipio = "Sao Paulo";
        e.UF = "SP";
        dado(e.CEP, "01001000");
      } else {
        leitor.LerMunicipioIbge(municipio, e.UF, e.xMunicipio);
        dado(e.CEP, CepDoCadastro(municipio));
      }
    }
    CalcularValoresDaNfse(nota);
    // The note's own further information ("xOutInf") is the environment's, and it adds none: the
    // shop's text stays the DPS's complementary information, in the DPS the note embeds.
    nota.OutrasInformacoes.clear();
    // The writer numbers the NFS-e and composes its key from the note's number.
    nota.IdentificacaoRps.Numero = ANumero;
    nota.infNFSe.nNFSe = ANumero;
    nota.infNFSe.nDFSe = ASequencia;
    // The national system generates the notes of this environment.
    nota.infNFSe.ambGer = TambGer::agSistemaNacional;
    nota.infNFSe.dhProc = rtl::EncodeDateTime(std::stoi(AProcessamento.substr(0, 4)), std::stoi(AProcessamento.substr(5, 2)),
                                              std::stoi(AProcessamento.substr(8, 2)), std::stoi(AProcessamento.substr(11, 2)),
                                              std::stoi(AProcessamento.substr(14, 2)), std::stoi(AProcessamento.substr(17, 2)), 0);
    // Brasília time, written with the offset it has, whatever the zone of the machine.
    nota.infNFSe.dhProcFuso = AProcessamento.size() > 19 ? AProcessamento.substr(19) : std::string();
    auto escritor = TNFSeWClass::Criar<TEscritorNFSe>(*FNFSe.Provider());
    escritor->NFSe = &nota;
    escritor->IniParams = &tabela;
    escritor->VersaoNFSe = TVersaoNFSe::ve101;
    escritor->CodMunEmit = municipio;
    escritor->Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
    escritor->GerarXml();
    std::string xml = escritor->Document().Xml();
    // The description of the national tax code, from the environment's own table.
    std::smatch vazio;
    if (std::regex_search(xml, vazio, std::regex("<xTribNac\\s*/>|<xTribNac></xTribNac>")))
      xml.replace(static_cast<size_t>(vazio.position(0)), static_cast<size_t>(vazio.length(0)),
                  "<xTribNac>" + DescricaoDoCodigoNacional(nota.Servico.ItemListaServico) + "</xTribNac>");
    // The DPS inside is the one declared, its signature included.
    const size_t inicio = xml.find("<DPS"), fim = xml.rfind("</DPS>");
    if (inicio != std::string::npos && fim != std::string::npos)
      xml.replace(inicio, fim + 6 - inicio, SemPrologo(ADps));
    const std::string id = "NFS" + Atributo(xml, "infNFSe", "Id").substr(3);
    return AssinarComoAmbiente(xml, "infNFSe", id);
  }

  // The postal code the stand-in's register gives an issuer it registered in a municipality other
  // than São Paulo: the first code of the range the Correios give the municipality's state (the
  // state by the first two digits of its IBGE code). It is the stand-in's own register, not the
  // municipality's postal code; empty for a code of no state.
  static const char* CepDoCadastro(int AMunicipio) {
    static const std::map<int, const char*> primeiroDaUF = {
        {11, "76800000"}, {12, "69900000"}, {13, "69000000"}, {14, "69300000"}, {15, "66000000"}, {16, "68900000"},
        {17, "77000000"}, {21, "65000000"}, {22, "64000000"}, {23, "60000000"}, {24, "59000000"}, {25, "58000000"},
        {26, "50000000"}, {27, "57000000"}, {28, "49000000"}, {29, "40000000"}, {31, "30000000"}, {32, "29000000"},
        {33, "20000000"}, {35, "01000000"}, {41, "80000000"}, {42, "88000000"}, {43, "90000000"}, {50, "79000000"},
        {51, "78000000"}, {52, "72800000"}, {53, "70000000"}};
    const auto it = primeiroDaUF.find(AMunicipio / 100000);
    return it != primeiroDaUF.end() ? it->second : "";
  }

  // The built-in municipality table, read once.
  static const rtl::TMemIniFile& TabelaEmbutida() {
    static const std::unique_ptr<rtl::TMemIniFile> tabela = [] {
      auto ini = std::make_unique<rtl::TMemIniFile>();
      if (const auto bytes = resources::FindResource("ORVONFSEXSERVICOS.ini")) {
        rtl::TTextEncoding codificacao;
        ini->SetText(rtl::DecodeTextFile(*bytes, codificacao));
      }
      return ini;
    }();
    return *tabela;
  }

  // The description of a national tax code ("cTribNac"): the environment's table holds the
  // codes of the example notes; any other code is described by its number.
  static std::string DescricaoDoCodigoNacional(const std::string& ACodigo) {
    static const std::map<std::string, std::string> tabela = {
        {"010101", "Análise e desenvolvimento de sistemas."},
        {"010201", "Programação."},
        {"010701", "Suporte técnico em informática, inclusive instalação, configuração e manutenção de programas de "
                   "computação e bancos de dados."},
        {"140101", "Lubrificação, limpeza, lustração, revisão, carga e recarga, conserto, restauração, blindagem, "
                   "manutenção e conservação de máquinas, veículos, aparelhos, equipamentos, motores, elevadores ou "
                   "de qualquer objeto (exceto peças e partes empregadas, que ficam sujeitas ao ICMS)."},
        {"170101", "Assessoria ou consultoria de qualquer natureza, não contida em outros itens desta lista."}};
    const auto it = tabela.find(ACodigo);
    return it != tabela.end() ? it->second : "Serviço do código de tributação nacional " + ACodigo;
  }

  // The error reply of the environment: its status, one message.
  static CannedResponse Recusa(int AStatus, const char* ACodigo, const std::string& ADescricao,
                               const std::string& AComplemento = "", const std::string& AIdDps = "",
                               bool ALista = true) {
    foundation::TOrvoJSONObject corpo, erro;
    erro.AddPair("codigo", ACodigo);
    erro.AddPair("descricao", ADescricao);
    erro.AddPair("complemento", AComplemento);
    corpo.AddPair("tipoAmbiente", int32_t{2});
    corpo.AddPair("versaoAplicativo", "SefinNacional_1.0");
    corpo.AddPair("dataHoraProcessamento", Agora());
    corpo.AddPair("idDPS", AIdDps);
    std::string texto = corpo.ToJSON();
    texto.pop_back();
    texto += std::string(ALista ? ",\"erros\":[" : ",\"erro\":") + erro.ToJSON() + (ALista ? "]}" : "}");
    return RespostaJson(texto, AStatus);
  }
  static std::string Cabecalho() {
    return "{\"tipoAmbiente\":2,\"versaoAplicativo\":\"SefinNacional_1.0\",\"dataHoraProcessamento\":\"" + Agora() + "\"";
  }

  // The issuer's document (CNPJ or CPF) under the element AGrupo.
  static std::string Documento(const std::string& AXml, const std::string& AGrupo) {
    const std::string cnpj = Elemento(AXml, "CNPJ", AGrupo);
    return cnpj.empty() ? Elemento(AXml, "CPF", AGrupo) : cnpj;
  }

  CannedResponse Emitir(const RecordedRequest& APedido, bool AComNfse) {
    std::string dps;
    try {
      dps = Desempacotar(APedido, "dpsXmlGZipB64");
    } catch (const std::exception& e) {
      return Recusa(400, codigo::kCorpo, std::string("Corpo da requisição inválido: ") + e.what());
    }
    return RespostaDaEmissao(EmitirDps(dps), AComNfse);
  }

  // GET "/dps/<id>": the key of the NFS-e issued from that DPS.
  CannedResponse Dps(const RecordedRequest& APedido) {
    const std::string id = APedido.Path().substr(std::string("/SefinNacional/dps/").size());
    std::lock_guard<std::mutex> trava(FEstado);
    const auto it = FPorDps.find(id);
    if (it == FPorDps.end())
      return Recusa(404, codigo::kNfseDesconhecida, "Não foi gerada NFS-e para a DPS informada", "", id, false);
    return RespostaJson(Cabecalho() + ",\"idDps\":\"" + id + "\",\"chaveAcesso\":\"" + it->second + "\"}");
  }

  // GET "/danfse/<key>": the DANFSe of the note, as a PDF.
  CannedResponse Danfse(const RecordedRequest& APedido) {
    const std::string chave = APedido.Path().substr(std::string("/SefinNacional/danfse/").size());
    std::lock_guard<std::mutex> trava(FEstado);
    const auto it = FNotas.find(chave);
    if (it == FNotas.end() || !GerarDanfse)
      return RespostaJson("{\"type\":\"https://tools.ietf.org/html/rfc7231#section-6.5.4\",\"title\":\"Not Found\","
                          "\"status\":404}",
                          404);
    CannedResponse r = CannedResponse::Text(GerarDanfse(it->second.nfse), "application/pdf");
    return r;
  }

  // "/nfse/<key>" and its events.
  CannedResponse Nota(const RecordedRequest& APedido) {
    std::vector<std::string> partes;
    const std::string resto = APedido.Path().substr(std::string("/SefinNacional/nfse/").size());
    for (size_t i = 0, j; i <= resto.size(); i = j + 1) {
      j = resto.find('/', i);
      if (j == std::string::npos) j = resto.size();
      partes.push_back(resto.substr(i, j - i));
    }
    const std::string& chave = partes[0];
    if (partes.size() >= 2 && partes[1] == "eventos") {
      if (APedido.method == "POST" && partes.size() == 2) return RegistrarEvento(APedido, chave);
      return Eventos(chave, partes.size() > 2 ? partes[2] : "", partes.size() > 3 ? partes[3] : "");
    }
    std::lock_guard<std::mutex> trava(FEstado);
    const auto it = FNotas.find(chave);
    if (partes.size() != 1 || it == FNotas.end())
      return Recusa(404, codigo::kNfseDesconhecida, "NFS-e não encontrada", chave, "", false);
    return RespostaJson(Cabecalho() + ",\"chaveAcesso\":\"" + chave + "\",\"nfseXmlGZipB64\":\"" +
                        EmpacotarNacional(it->second.nfse) + "\"}");
  }

  CannedResponse RegistrarEvento(const RecordedRequest& APedido, const std::string& AChave) {
    std::string pedido;
    try {
      pedido = Desempacotar(APedido, "pedidoRegistroEventoXmlGZipB64");
    } catch (const std::exception& e) {
      return Recusa(400, codigo::kCorpo, std::string("Corpo da requisição inválido: ") + e.what());
    }
    if (const std::string e = ConferirEsquema(pedido, "pedRegEvento_v1.01.xsd"); !e.empty())
      return Recusa(400, codigo::kEsquema, "Pedido de registro de evento fora do leiaute: " + e);
    if (const std::string e = ConferirAssinatura(pedido, "infPedReg"); !e.empty())
      return Recusa(400, codigo::kAssinatura, "Assinatura do pedido de registro de evento inválida", e);
    if (Elemento(pedido, "tpAmb") != "2")
      return Recusa(400, codigo::kAmbiente, "Pedido de produção enviado ao ambiente de homologação");
    const std::string chave = Elemento(pedido, "chNFSe");
    if (chave != AChave)
      return Recusa(400, codigo::kChaveDoCaminho, "Chave de acesso do pedido difere da chave do endereço");
    std::smatch m;
    const std::string inf = pedido.substr(pedido.find("<infPedReg"));
    std::string tipo;
    if (std::regex_search(inf, m, std::regex("<e(\\d{6})[\\s>]"))) tipo = m.str(1);
    const std::string n = Elemento(pedido, "nPedRegEvento");
    const std::string sequencia = Zeros(n, 3);
    if (Atributo(pedido, "infPedReg", "Id") != "PRE" + chave + tipo + sequencia)
      return Recusa(400, codigo::kIdentificador, "Identificador do pedido difere do composto por seu conteúdo");

    std::lock_guard<std::mutex> trava(FEstado);
    const auto it = FNotas.find(chave);
    if (it == FNotas.end()) return Recusa(400, codigo::kNfseDesconhecida, "NFS-e não encontrada", chave);
    Registro& nota = it->second;
    const std::string autor = Elemento(pedido, "CNPJAutor").empty() ? Elemento(pedido, "CPFAutor")
                                                                    : Elemento(pedido, "CNPJAutor");
    if (autor != nota.emitente)
      return Recusa(400, codigo::kAutor, "Autor do pedido não é o emitente da NFS-e", autor);
    if (tipo != "101101")
      return Recusa(400, codigo::kEventoNaoTratado, "Evento e" + tipo + " não registrado por este serviço");
    if (nota.eventos.contains(tipo + "-" + sequencia))
      return Recusa(400, codigo::kEventoRepetido, "Pedido de registro de evento já processado");
    if (nota.cancelada) return Recusa(400, codigo::kNfseCancelada, "NFS-e já cancelada");

    std::string evento;
    try {
      evento = RegistrarNaNota(nota, tipo, n, pedido);
    } catch (const std::exception& e) {
      return Recusa(500, "E9999", std::string("Falha no registro do evento: ") + e.what());
    }
    return RespostaJson(Cabecalho() + ",\"eventoXmlGZipB64\":\"" + EmpacotarNacional(evento) + "\"}", 201);
  }

  // The event of type ATipo, request ANumero, registered for the note (which it cancels): the
  // request within the event the environment signs, its next document number, kept.
  std::string RegistrarNaNota(Registro& ANota, const std::string& ATipo, const std::string& ANumero,
                              const std::string& APedido) {
    const std::string sequencia = Zeros(ANumero, 3);
    const std::string id = "EVT" + ANota.chave + ATipo + sequencia;
    const std::string evento = AssinarComoAmbiente(
        std::string("<evento xmlns=\"") + kNsNacional + "\" versao=\"1.01\"><infEvento Id=\"" + id +
            "\"><verAplic>SefinNacional_1.0</verAplic><ambGer>2</ambGer><nSeqEvento>" +
            std::to_string(std::stoi(ANumero)) + "</nSeqEvento><dhProc>" + Agora() + "</dhProc><nDFe>" +
            std::to_string(FSequencia + 1) + "</nDFe>" + SemPrologo(APedido) + "</infEvento></evento>",
        "infEvento", id);
    ++FSequencia;
    Guardar(ANota.chave + "-" + ATipo + "-" + sequencia + "-evento.xml", evento);
    ANota.eventos[ATipo + "-" + sequencia] = evento;
    ANota.cancelada = true;
    return evento;
  }

  // GET "/nfse/<key>/eventos[/<type>[/<request number>]]": the events registered for the note.
  // One event by type and number comes packed twice, as the environment sends it.
  CannedResponse Eventos(const std::string& AChave, const std::string& ATipo, const std::string& ANumero) {
    std::lock_guard<std::mutex> trava(FEstado);
    const auto it = FNotas.find(AChave);
    if (it == FNotas.end()) return Recusa(404, codigo::kNfseDesconhecida, "NFS-e não encontrada", AChave, "", false);
    std::string lista;
    for (const auto& [chaveDoEvento, xml] : it->second.eventos) {
      const std::string tipo = chaveDoEvento.substr(0, 6), numero = chaveDoEvento.substr(7);
      if ((!ATipo.empty() && ATipo != tipo) || (!ANumero.empty() && Zeros(ANumero, 3) != numero)) continue;
      const std::string arquivo = ANumero.empty() ? EmpacotarNacional(xml)
                                                  : foundation::EncodeBase64(EmpacotarNacional(xml));
      lista += std::string(lista.empty() ? "" : ",") + "{\"chaveAcesso\":\"" + AChave + "\",\"tipoEvento\":\"" + tipo +
               "\",\"arquivoXml\":\"" + arquivo + "\"}";
    }
    if (lista.empty()) return Recusa(404, codigo::kNfseDesconhecida, "Nenhum evento encontrado", AChave, "", false);
    return RespostaJson(Cabecalho() + ",\"eventos\":[" + lista + "]}");
  }

  void Guardar(const std::string& ANome, const std::string& AXml) {
    GravarArquivoDaCidade(FRegistros / ANome, AXml);
  }

  // What an earlier run issued and registered, read back from its files. A file that does not read
  // as a record stops the service: a note forgotten would be issued again for the same DPS.
  void Carregar() {
    std::vector<fs::path> eventos;
    for (const auto& e : fs::directory_iterator(FRegistros)) {
      const std::string nome = e.path().filename().string();
      if (nome.ends_with("-evento.xml")) {
        eventos.push_back(e.path());
        continue;
      }
      if (!nome.ends_with("-nfse.xml")) continue;
      Registro r;
      r.nfse = LerXmlDaCidade(e.path());
      r.chave = Atributo(r.nfse, "infNFSe", "Id");
      r.idDps = Atributo(r.nfse, "infDPS", "Id");
      r.emitente = Documento(r.nfse, "emit");
      r.numero = Elemento(r.nfse, "nNFSe");
      const std::string sequencia = Elemento(r.nfse, "nDFSe");
      if (r.chave.size() != 53 || r.idDps.empty() || r.emitente.empty() || !Numero(r.numero) || !Numero(sequencia))
        RecusarRegistrosDaCidade(e.path(), "not a note");
      r.chave.erase(0, 3);
      FUltimoNumero[r.emitente] = std::max(FUltimoNumero[r.emitente], std::stol(r.numero));
      FSequencia = std::max(FSequencia, std::stol(sequencia));
      FPorDps[r.idDps] = r.chave;
      FNotas[r.chave] = r;
    }
    for (const fs::path& arquivo : eventos) {
      const std::string nome = arquivo.filename().string();  // <key 50>-<type 6>-<n 3>-evento.xml
      const auto it = nome.size() > 61 ? FNotas.find(nome.substr(0, 50)) : FNotas.end();
      const std::string xml = LerXmlDaCidade(arquivo);
      const std::string sequencia = Elemento(xml, "nDFe");
      if (it == FNotas.end() || !Numero(sequencia)) RecusarRegistrosDaCidade(arquivo, "not an event of a note");
      it->second.eventos[nome.substr(51, 10)] = xml;
      it->second.cancelada = true;
      FSequencia = std::max(FSequencia, std::stol(sequencia));
    }
  }
  static bool Numero(const std::string& ATexto) {
    return !ATexto.empty() && ATexto.size() < 16 && ATexto.find_first_not_of("0123456789") == std::string::npos;
  }

  TOrvoNFSeX& FNFSe;
  orvo::testing::TempDir FPasta;
  fs::path FRegistros;
  std::mutex FTrava;   // the files of the checks and of the signing
  std::mutex FEstado;  // what it issued
  std::map<std::string, Registro> FNotas;             // by access key
  std::map<std::string, std::string> FPorDps;         // DPS id -> access key
  std::map<std::string, long> FUltimoNumero;          // issuer's document -> its last NFS-e number
  long FSequencia = 0;                                // the last number of a document it generated
};

// The component as a program sets it up for São Paulo on the national standard, on the
// municipality table ATabela (which names where the national services are): the files saved in
// APasta, the national schemas, signing with the test PKI's company certificate, which also opens
// the stand-in's client-certificate port.
inline void PrepararComponenteNacional(TOrvoNFSeX& ANFSe, const fs::path& APasta, const fs::path& ATabela) {
  auto& c = ANFSe.Configuracoes();
  c.Arquivos().SetIniServicos(ATabela.string());
  c.Arquivos().SetPathSalvar(APasta.string());
  c.Arquivos().Salvar = true;
  c.Geral().Salvar = true;
  c.Geral().MontarPathSchema = false;
  c.Arquivos().SetPathSchemas(PastaSchemasNacional().string() + "/");
  c.WebServices().SetTimeOut(5000);
  c.WebServices().SetUF("SP");
  c.WebServices().SetArquivoCA((orvo::testing::TestPkiDir() / "ca.pem").string());
  c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
  dfe::teste::PrepararAssinaturaDeTeste(c);
  c.Geral().Emitente.CNPJ = "11.222.333/0001-81";
  c.Geral().SetCodigoMunicipio(3550308);
}

// The same with a municipality table of its own in APasta, whose "PadraoNacional" section points
// every service at the stand-in.
inline void PrepararComponenteNacional(TOrvoNFSeX& ANFSe, const fs::path& APasta, const TServicoNacionalDeTeste& AServico) {
  const fs::path tabela = APasta / "municipios.ini";
  std::ofstream(tabela, std::ios::binary)
      << "[PadraoNacional]\r\nVersao=1.01\r\nHomRecepcionar=" << AServico.Base() << "\r\nHomLinkURL="
      << AServico.ModeloDoLink() << "\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=PadraoNacional\r\n";
  PrepararComponenteNacional(ANFSe, APasta, tabela);
}

}  // namespace orvo::nfse::teste
