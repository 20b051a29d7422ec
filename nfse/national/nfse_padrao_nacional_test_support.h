// nfse/national/nfse_padrao_nacional_test_support.h — a stand-in of the national NFS-e REST API
// on the loopback HTTPS port that demands the test PKI's client certificate. What it needs of the
// NFS-e code lives here: a posted DPS or event request is unpacked (Base64, gunzip), validated
// against the national schemas and its signature checked by xmlsec1; an accepted DPS is answered
// with an NFS-e written by the national writer from the DPS itself. A component set up against
// it takes its addresses from a municipality table of the test's own, whose "PadraoNacional"
// section points every service at the stand-in.
#pragma once
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/date_time.h"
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

inline CannedResponse RespostaJson(const std::string& ACorpo, int AStatus = 200) {
  CannedResponse r = CannedResponse::Text(ACorpo, "application/json");
  r.status = AStatus;
  if (AStatus != 200) r.reason = AStatus == 404 ? "Not Found" : "Bad Request";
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

class TServicoNacionalDeTeste {
 public:
  explicit TServicoNacionalDeTeste(TOrvoNFSeX& ANFSe) : FNFSe(ANFSe) {}

  LoopbackHttpServer Servidor;
  // The base address the municipality table gives every service.
  std::string Base() const { return Servidor.Url(LoopbackPort::HttpsClientCert, "/SefinNacional"); }

  // Verdict on a signed document: empty when valid against the schema and its signature holds.
  std::string Conferir(const std::string& AXml, const char* ASchema, const char* AElemento) {
    std::lock_guard<std::mutex> trava(FTrava);
    dfe::TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
    std::string msg;
    if (!ssl.Validar(AXml, (PastaSchemasNacional() / ASchema).string(), msg) || !msg.empty())
      return "schema: " + (msg.empty() ? std::string("inválido") : msg);
    const fs::path arquivo = FPasta.path() / "conferir.xml";
    std::ofstream(arquivo, std::ios::binary) << AXml;
    const auto r = dfe::teste::VerificarAssinaturaComXmlsec(arquivo, kNsNacional, AElemento);
    if (r.status != 0) return "assinatura: " + r.output;
    return {};
  }

  // The member of a posted JSON body unpacked.
  static std::string Desempacotar(const RecordedRequest& APedido, const char* AMembro) {
    auto json = foundation::TOrvoJSONObject::Parse(APedido.body);
    return foundation::DescomprimirTexto(foundation::DecodeBase64(json->GetAsString(AMembro)));
  }

  // The NFS-e of a DPS, as the national environment would issue it.
  std::string NfseDoDps(const std::string& ADps, const std::string& ANumero) {
    TNFSe nota;
    TNFSeR_PadraoNacional leitor(*FNFSe.Provider());
    leitor.NFSe = &nota;
    leitor.IniParams = &FNFSe.Configuracoes().Geral().PIniParams();
    leitor.Arquivo = ADps;
    leitor.LerXml();
    nota.infNFSe.nNFSe = ANumero;
    // A DPS issued by the provider carries no name or address of its own: the environment takes
    // them from its register. Here the register holds the test company as its example RPS has it.
    if (nota.Prestador.RazaoSocial.empty()) {
      nota.Prestador.RazaoSocial = "Loja de Teste Ltda";
      TEndereco& e = nota.Prestador.Endereco;
      e.Endereco = "Rua A";
      e.Numero = "10";
      e.Bairro = "Centro";
      e.CodigoMunicipio = "3550308";
      e.xMunicipio = "Sao Paulo";
      e.UF = "SP";
      e.CEP = "01001000";
    }
    nota.infNFSe.dhProc = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
    auto escritor = TNFSeWClass::Criar<TEscritorNFSe>(*FNFSe.Provider());
    escritor->NFSe = &nota;
    escritor->IniParams = &FNFSe.Configuracoes().Geral().PIniParams();
    escritor->VersaoNFSe = TVersaoNFSe::ve101;
    escritor->CodMunEmit = 3550308;
    escritor->Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
    escritor->GerarXml();
    // The writer numbers the NFS-e after its DPS; the environment gives a number of its own.
    std::string xml = escritor->Document().Xml();
    const std::string numeroDps = "<nNFSe>" + nota.IdentificacaoRps.Numero + "</nNFSe>";
    const size_t pos = xml.find(numeroDps);
    if (pos != std::string::npos) xml.replace(pos, numeroDps.size(), "<nNFSe>" + ANumero + "</nNFSe>");
    return xml;
  }

  // POST "/SefinNacional/nfse": a valid, signed DPS is answered with its NFS-e (without the
  // member when AComNfse is off); anything else with the API's error list.
  void AtenderEmissao(bool AComNfse = true) {
    Servidor.Route("/SefinNacional/nfse", [this, AComNfse](const RecordedRequest& p) {
      std::string dps;
      try {
        dps = Desempacotar(p, "dpsXmlGZipB64");
      } catch (const std::exception& e) {
        return RespostaJson(std::string("{\"erros\":[{\"Codigo\":\"E0001\",\"Descricao\":\"corpo\"}]}"), 400);
      }
      const std::string veredito = Conferir(dps, "DPS_v1.01.xsd", "infDPS");
      if (!veredito.empty()) {
        foundation::TOrvoJSONObject erro;
        erro.AddPair("Codigo", "E0002");
        erro.AddPair("Descricao", veredito);
        return RespostaJson("{\"erros\":[" + erro.ToJSON() + "]}", 400);
      }
      std::string corpo = "{\"tipoAmbiente\":2,\"versaoAplicativo\":\"SefinNacional_1.0\","
                          "\"dataHoraProcessamento\":\"2026-12-14T10:11:30-03:00\","
                          "\"idDps\":\"DPS355030821122233300018100001000000000000123\","
                          "\"chaveAcesso\":\"35503082211222333000181000000000007726120000000000\"";
      if (AComNfse) corpo += ",\"nfseXmlGZipB64\":\"" + EmpacotarNacional(NfseDoDps(dps, "77")) + "\"";
      return RespostaJson(corpo + "}", 201);
    });
  }

 private:
  TOrvoNFSeX& FNFSe;
  orvo::testing::TempDir FPasta;
  std::mutex FTrava;
};

// The component as a program sets it up for São Paulo on the national standard: a municipality
// table of its own in APasta whose "PadraoNacional" section points every service at the
// stand-in, the files saved there, the national schemas, signing with the test PKI's company
// certificate, which also opens the stand-in's client-certificate port.
inline void PrepararComponenteNacional(TOrvoNFSeX& ANFSe, const fs::path& APasta, const TServicoNacionalDeTeste& AServico) {
  auto& c = ANFSe.Configuracoes();
  const fs::path tabela = APasta / "municipios.ini";
  std::ofstream(tabela, std::ios::binary)
      << "[PadraoNacional]\r\nVersao=1.01\r\nHomRecepcionar=" << AServico.Base()
      << "\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=PadraoNacional\r\n";
  c.Arquivos().SetIniServicos(tabela.string());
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

}  // namespace orvo::nfse::teste
