// One complete national DPS from the note to the signed, schema-checked XML: written, signed with
// the shared data's test certificate and validated against the national 1.01 schema (the schema
// compiled once and kept by the validation back end, as in the monitor).
//
// Finds the shared data through ORVO_SHARED_DATA or beside the build folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "dfe/security/dfe_ssl.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_base.h"
#include "nfse/xml/nfse_xml_reader.h"
#include "platform/rtl/date_time.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfse;

fs::path PastaDeDados() {
  if (const char* env = std::getenv("ORVO_SHARED_DATA")) return env;
  for (fs::path p = fs::canonical("/proc/self/exe").parent_path(); p.has_relative_path(); p = p.parent_path())
    for (fs::path c : {p / "shared" / "data", p / ".." / "shared" / "data"})
      if (fs::is_directory(c)) return c;
  throw std::runtime_error("shared data not found: set ORVO_SHARED_DATA");
}

// The national provider as the writer sees it; no service is called.
class TProvedorNacional : public teste::TProvedorSemFases {
 public:
  using TProvedorSemFases::TProvedorSemFases;
  void ConfigurarProvedor() override {
    TOrvoNFSeXProvider::ConfigurarProvedor();
    ConfigGeral().Identificador = "Id";
    ConfigGeral().QuebradeLinha = "\\n";
    ConfigMsgDados().LoteRps.xmlns = "http://www.sped.fazenda.gov.br/nfse";
  }
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    auto escritor = TNFSeWClass::Criar<TNFSeW_PadraoNacional>(*this);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe&) override { return nullptr; }
};

void Montar(TNFSe& n) {
  n.IdentificacaoRps.Numero = "123";
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissaoRps = rtl::EncodeDateTime(2026, 12, 14, 9, 30, 0, 0);
  n.Competencia = rtl::EncodeDate(2026, 12, 14);
  n.verAplic = "Orvo-1.0";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "06157250000116";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Prestador.Endereco.UF = "SP";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  n.Prestador.Contato.Email = "fiscal@oficina.com.br";
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresaMunicipal;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "11144477735";
  n.Tomador.RazaoSocial = "Maria da Silva";
  n.Tomador.Endereco.Endereco = "Avenida Paulista";
  n.Tomador.Endereco.Numero = "1000";
  n.Tomador.Endereco.Bairro = "Bela Vista";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.CEP = "01310100";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.ItemListaServico = "010101";
  n.Servico.CodigoNBS = "115021000";
  n.Servico.Discriminacao = "Desenvolvimento de sistema;Parcela 1";
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.tribMun.pAliq = 2;
  n.Servico.Valores.tribFed.CST = TCST::cst01;
  n.Servico.Valores.tribFed.vBCPisCofins = 1000;
  n.Servico.Valores.tribFed.pAliqPis = 0.65;
  n.Servico.Valores.tribFed.pAliqCofins = 3;
  n.Servico.Valores.tribFed.vPis = 6.5;
  n.Servico.Valores.tribFed.vCofins = 30;
  n.Servico.Valores.tribFed.tpRetPisCofins = TtpRetPisCofins::trpcNaoRetido;
  n.Servico.Valores.totTrib.vTotTribFed = 100;
  n.IBSCBS.cIndOp = "030101";
  n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::TCSTIBSCBS::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
}

void BM_DpsMontarEscreverAssinarValidar(benchmark::State& state) {
  const fs::path dados = PastaDeDados();
  // The test certificate is valid until 2028: the clock is pinned inside its validity.
  rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); });
  TOrvoNFSeX componente;
  auto provedor = TOrvoNFSeXProvider::Criar<TProvedorNacional>(&componente);
  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetSenha("minhasenha");
  ssl.SetArquivoPFX((dados / "signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx").string());
  const std::string schema = (dados / "schemas/nfse-nacional/v1.01-libxml2/DPS_v1.01.xsd").string();

  for (auto _ : state) {
    TNFSe nota;
    Montar(nota);
    auto escritor = TNFSeWClass::Criar<TNFSeW_PadraoNacional>(*provedor);
    escritor->NFSe = &nota;
    escritor->VersaoNFSe = TVersaoNFSe::ve101;
    escritor->CodMunEmit = 3550308;
    escritor->GerarXml();
    const std::string assinado = ssl.Assinar(escritor->Document().Xml(), "DPS", "infDPS", "", "", "", "Id");
    std::string erro;
    if (!ssl.Validar(assinado, schema, erro)) state.SkipWithError(erro.c_str());
    benchmark::DoNotOptimize(assinado.data());
  }
  rtl::SetLocalClock(nullptr);
}
BENCHMARK(BM_DpsMontarEscreverAssinarValidar)->Unit(benchmark::kMillisecond);

// The same DPS, written once, read back into a new note by a new reader each time, as the
// provider reads every document it sends or receives.
void BM_DpsLer(benchmark::State& state) {
  TOrvoNFSeX componente;
  auto provedor = TOrvoNFSeXProvider::Criar<TProvedorNacional>(&componente);
  TNFSe nota;
  Montar(nota);
  auto escritor = TNFSeWClass::Criar<TNFSeW_PadraoNacional>(*provedor);
  escritor->NFSe = &nota;
  escritor->VersaoNFSe = TVersaoNFSe::ve101;
  escritor->CodMunEmit = 3550308;
  escritor->GerarXml();
  const std::string xml = escritor->Document().Xml();
  for (auto _ : state) {
    TNFSe lida;
    TNFSeR_PadraoNacional leitor(*provedor);
    leitor.NFSe = &lida;
    leitor.Arquivo = xml;
    leitor.LerXml();
    if (lida.Servico.Valores.ValorServicos != 1000) state.SkipWithError("the DPS lost its value");
    benchmark::DoNotOptimize(lida.Servico.Discriminacao.data());
  }
}
BENCHMARK(BM_DpsLer)->Unit(benchmark::kMicrosecond);

}  // namespace
