// A provider-version that departs from the ABRASF 2.0x family only in data is one row: a made-up
// city's provider written here as a row (its settings, its writer's options, its one operation)
// sends a signed batch that its city's stand-in checks against the ABRASF 2.04 schema, and its
// answer is read back.
#include "nfse/providers/nfse_provider_kit.h"

#include <gtest/gtest.h>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsExemplo = "urn:exemplo:nfse";
const std::string kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

// The made-up city: one procedure "ex:EnviarLote" with the header and the message escaped in
// "ex:cabecalho" and "ex:dados", its action the city's base followed by "/EnviarLote", the answer
// escaped in "resultado".
const TOperacaoCliente kOperacoesExemplo[] = {
    {TMetodo::tmRecepcionar, "ex:EnviarLote", TLocalNameSpace::Envelope, "/EnviarLote", "ex:cabecalho", "ex:dados",
     TEmpacotamento::Escapado, {"resultado", "EnviarLoteRpsResposta"}},
};
constexpr TPassoLimpeza kLimpezaExemplo[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
};
const TTabelaCliente kClienteExemplo{kOperacoesExemplo, "urn:exemplo", kLimpezaExemplo};
const std::string kDeclaracaoExemplo = " xmlns:ex=\"" + kNsExemplo + "\"";

void ConfigurarExemplo(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  p.ConfigAssinar().LoteRps = true;
  p.ConfigWebServices().VersaoDados = "2.04";
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho(kNsAbrasf2);
}

void AjustarEscritaExemplo(TNFSeW_ABRASFv2& w) { w.TagTomador = "TomadorServico"; }

using TProvedorExemplo = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2>;
const TProvedorExemplo::TLinha kLinhaExemplo{
    .Configurar = &ConfigurarExemplo,
    .AjustarEscrita = &AjustarEscritaExemplo,
    .Cliente = &kClienteExemplo,
    .Declaracao = kDeclaracaoExemplo,
};

// The same row with its table given when the first client asks for it.
int gTabelasPedidas = 0;
TTabelaDaLinha TabelaExemplo() {
  ++gTabelasPedidas;
  return {&kClienteExemplo, kDeclaracaoExemplo};
}
const TProvedorExemplo::TLinha kLinhaExemploFeitaNoPrimeiroUso{
    .Configurar = &ConfigurarExemplo,
    .AjustarEscrita = &AjustarEscritaExemplo,
    .ClienteFeitoNoPrimeiroUso = &TabelaExemplo,
};

// Whether the row's table is the one made at its first use.
class ProvedorDeUmaLinha : public MembroAbrasf1NaPrefeitura, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Tabela, ProvedorDeUmaLinha, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FeitaNoPrimeiroUso" : "DaLinha"; });

TEST_P(ProvedorDeUmaLinha, SendsItsSignedBatchAsItsCityReadsIt) {
  // A municipality of a provider on the same layout, its provider then replaced by the row's.
  Opcoes o;
  o.provedor = "Abaco";
  o.versao = "2.04";
  Preparar(o);
  gTabelasPedidas = 0;
  nfse().DefinirProvider(GetParam() ? CriarDaLinha<TProvedorExemplo, kLinhaExemploFeitaNoPrimeiroUso>(nfse())
                                    : CriarDaLinha<TProvedorExemplo, kLinhaExemplo>(nfse()));
  EXPECT_EQ(gTabelasPedidas, 0) << "the table is asked for by the first client, not by the provider";
  const fs::path esquemas = pasta.path() / "esquemas";
  LigarEsquemaUnico(esquemas, orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Abaco",
                    "schema-nfse-v2-04.xsd");
  nfse().Configuracoes().Arquivos().SetPathSchemas(esquemas.string() + "/");

  OperacaoDaCidade op;
  op.caminho = Caminho("Recepcionar");
  op.elemento = "ex:EnviarLote";
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kNsExemplo;
  op.filhoCabecalho = "cabecalho";
  op.carregador = {"dados", Embalagem::Escapado, ""};
  op.assinada = true;
  op.esquema = esquemas / "nfse.xsd";
  op.elementoResposta = "ex:EnviarLoteResponse";
  op.declaracaoResposta = "xmlns:ex=\"" + kNsExemplo + "\"";
  op.elementoResultado = "resultado";
  cidade.Oferecer(op, {[](const std::string&) {
                    return "<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf2 +
                           "\"><NumeroLote>5</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                           "<Protocolo>EX-5</Protocolo></EnviarLoteRpsResposta>";
                  }});
  TNFSe& n = NovaNota("5");
  n.Servico.CodigoNBS = "";  // the 2.04 schema of this city has no NBS code
  nfse().Emitir("5", TmodoEnvio::meAutomatico, false);

  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "EX-5");
  EXPECT_EQ(gTabelasPedidas > 0, GetParam());
  const auto pedidos = cidade.Pedidos(Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>("urn:exemplo/EnviarLote"));
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<TomadorServico>"), std::string::npos) << mensagens[0];
  // An operation the row's table does not offer is refused as the family refuses it.
  EXPECT_EQ(orvo::testing::ExceptionMessage(
                [&] { Provedor().InstanciarWebservice(TMetodo::tmCancelarNFSe)->Cancelar("<c/>", "<m/>"); }),
            "Serviço Cancelar não implementado para este provedor.");
}

}  // namespace
}  // namespace orvo::nfse::teste
