// EloTech: the RPS as its writer makes it (items with their deductions, its own values group, the
// destination of the IBS/CBS group), the INI items with their deductions, the code tables, and the
// provider against its city on the loopback service: the message as the whole body with the
// requester block of the environment (a password with markup arriving intact, masked in the saved
// files), the test send without it, the cancellation's answer.
#include "nfse/providers/elotech/nfse_provider_elotech.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace elotech {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNs = std::string(kBaseEloTech) + "/schemas/iss/nfse_v2_03.xsd";
const std::string kSenha = "a&b<c";

std::string Caminho(const std::string& chave) { return "/elotech/" + chave; }

// Items of a note: each with a deduction of the document given (none for an empty one).
void Itens(TNFSe& n, const std::vector<std::string>& documentos) {
  int i = 0;
  for (const std::string& doc : documentos) {
    ++i;
    TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
    item.ItemListaServico = "0107";
    item.Descricao = "Item " + std::to_string(i);
    item.Quantidade = 2;
    item.ValorUnitario = 50;
    item.ValorTotal = 100;
    if (!doc.empty()) {
      item.DadosDeducao.TipoDeducao = i % 2 ? TTipoDeducao::tdMateriais : TTipoDeducao::tdEquipamento;
      item.DadosDeducao.CpfCnpj = doc;
      item.DadosDeducao.ValorTotalNotaFiscal = 10.0 * i;
      item.DadosDeducao.ValorADeduzir = 1.0 * i;
    }
  }
}

class EloTech : public ::testing::Test {
 protected:
  void Preparar(dfe::TOrvoTipoAmbiente AAmbiente) {
    TabelaMunicipal t;
    t.provedor = "EloTech";
    t.versao = "2.03";
    for (const char* chave :
         {"Recepcionar", "RecepcionarSincrono", "CancelarNFSe", "ConsultarNFSeRps", "ConsultarNFSeServicoTomado",
          "SubstituirNFSe"}) {
      t.homologacao[chave] = cidade.UrlSemCertificado(Caminho(chave));
      t.producao[chave] = cidade.UrlSemCertificado(Caminho(chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, AAmbiente);
    auto& c = nfse.Configuracoes();
    c.WebServices().Salvar = true;
    c.Geral().Emitente.RazSocial = "Empresa de Teste";
    c.Geral().Emitente.WSSenha = kSenha;
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  // The city reading the message as the whole SOAP body: one element in EloTech's namespace, no
  // action; the answer `resposta` as the whole body of its reply.
  void Oferecer(const std::string& chave, const std::string& elemento, const std::string& resposta) {
    OperacaoPropria op;
    op.caminho = Caminho(chave);
    op.desempacotar = [elemento](const RecordedRequest& r, std::string& motivo) -> std::string {
      const std::string abre = "<soapenv:Body><" + elemento + " xmlns=\"" + kNs + "\">";
      const size_t inicio = r.body.find(abre);
      const size_t fim = r.body.find("</" + elemento + "></soapenv:Body>");
      if (inicio == std::string::npos || fim == std::string::npos) {
        motivo = "no " + elemento + " in EloTech's namespace as the body";
        return "";
      }
      return r.body.substr(inicio + abre.size(), fim - inicio - abre.size());
    };
    op.conferencias = {[](const RecordedRequest& r) -> std::string {
      const auto acao = orvo::testing::LerPedido(r).soapAction;
      return acao && !acao->empty() ? "SOAP action " + *acao : "";
    }};
    cidade.OferecerProprio(op, {[resposta](const std::string&) {
                             return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                    "<soapenv:Body>" + resposta + "</soapenv:Body></soapenv:Envelope>";
                           }});
  }
  std::string Rps(TNFSe& n, std::string* alertas = nullptr) { return DocumentoDoEscritor(nfse, n, alertas); }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// The synchronous batch in each environment: the requester block in place of the provider group
// with "Homologa" of the environment and the CNPJ in digits, though typed with its punctuation, the password intact at the city and masked in the saved
// files, no SOAP action, the message as the body.
TEST_F(EloTech, TheBatchCarriesTheRequesterOfTheEnvironment) {
  const struct {
    dfe::TOrvoTipoAmbiente ambiente;
    const char* homologa;
  } casos[] = {{dfe::TOrvoTipoAmbiente::taHomologacao, "true"}, {dfe::TOrvoTipoAmbiente::taProducao, "false"}};
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.homologa);
    nfse.Configuracoes().WebServices().Ambiente = c.ambiente;
    Oferecer("RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio",
             "<EnviarLoteRpsSincronoResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo>"
             "<Mensagem>Lote recusado</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
             "</EnviarLoteRpsSincronoResposta>");
    nfse.NotasFiscais().Clear();
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    Itens(n, {"11144477735"});
    nfse.Emitir("5", TmodoEnvio::meLoteSincrono, false);
    const Mensagens erros = ErrosDaResposta(nfse.WebService().Emite());
    ASSERT_FALSE(erros.empty());
    EXPECT_EQ(erros[0], (std::pair<std::string, std::string>{"E4", "Lote recusado"}));
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    const std::string msg = cidade.Mensagens(Caminho("RecepcionarSincrono")).back();
    EXPECT_EQ(msg.rfind("<IdentificacaoRequerente><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                        "<InscricaoMunicipal>123456</InscricaoMunicipal><Senha>a&amp;b&lt;c</Senha><Homologa>" +
                            std::string(c.homologa) + "</Homologa></IdentificacaoRequerente><LoteRps",
                        0),
              0u)
        << msg;
    EXPECT_GT(msg.find("<Prestador>"), msg.find("<ListaRps>")) << msg;
    EXPECT_EQ(msg.find(" Id="), std::string::npos) << msg;
  }
  for (const std::string& s : ArquivosSalvos(pasta.path(), "")) EXPECT_EQ(s.find("a&amp;b&lt;c"), std::string::npos);
  bool mascarada = false;
  for (const std::string& s : ArquivosSalvos(pasta.path(), "-soap"))
    mascarada = mascarada || s.find("<Senha>********</Senha>") != std::string::npos;
  EXPECT_TRUE(mascarada);
}

// The one who asks for the services it took is named in the requester block as EloTech's schema
// has it: a person by its CPF ("Cpf"), a company by its CNPJ, in digits either way.
TEST_F(EloTech, TheRequesterIsNamedByItsCpfOrItsCnpj) {
  const struct {
    const char* documento;
    const char* escrito;
  } casos[] = {{"111.444.777-35", "<Cpf>11144477735</Cpf>"}, {"11.222.333/0001-81", "<Cnpj>11222333000181</Cnpj>"}};
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  Oferecer("ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomadoEnvio",
           "<ConsultarNfseServicoTomadoResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E78</Codigo>"
           "<Mensagem>Nenhuma NFS-e</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
           "</ConsultarNfseServicoTomadoResposta>");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.documento);
    nfse.Configuracoes().Geral().Emitente.CNPJ = c.documento;
    const rtl::TDateTime dia = rtl::EncodeDate(2026, 12, 14);
    nfse.ConsultarNFSeServicoTomadoPorPrestador("11222333000181", "123456", 1, dia, dia);
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    const std::string msg = cidade.Mensagens(Caminho("ConsultarNFSeServicoTomado")).back();
    EXPECT_EQ(msg.rfind(std::string("<IdentificacaoRequerente><CpfCnpj>") + c.escrito + "</CpfCnpj>", 0), 0u) << msg;
  }
}

// The substitution's cancellation names the note by the access key the shop gave, as a
// cancellation alone does (EloTech's schema requires it there too).
TEST_F(EloTech, TheSubstitutionCancelsTheNoteByItsAccessKey) {
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  Oferecer("SubstituirNFSe", "SubstituirNfseEnvio",
           "<SubstituirNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo>"
           "<Mensagem>Ja cancelada</Mensagem></MensagemRetorno></ListaMensagemRetorno></SubstituirNfseResposta>");
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  Itens(n, {""});
  TInfCancelamento inf;
  inf.NumeroNFSe = "77";
  inf.CodCancelamento = "4";
  inf.ChaveNFSe = "0123456789abcdef0123456789abcdef";
  inf.CodMunicipio = 3550308;
  nfse.SubstituirNFSe(inf);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string msg = cidade.Mensagens(Caminho("SubstituirNFSe")).back();
  EXPECT_NE(msg.find("<ChaveAcesso>0123456789abcdef0123456789abcdef</ChaveAcesso>"), std::string::npos) << msg;
}

// A note as the monitor's form makes it (the PIS/COFINS situation code, the taker's city name, no
// tax-reform data), its item with the CNAE and list item EloTech requires, goes as a batch
// EloTech's published schema takes: that schema has neither "CSTPisCofins" in the values, nor
// "CidadeNome" in an address, nor the NFS-e's "IBSCBS" group in the service.
TEST_F(EloTech, ABatchWithoutTaxReformDataIsValidAgainstTheCitysSchema) {
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  nfse.Configuracoes().Geral().Emitente.WSSenha = "senha-da-loja";  // the schema takes 6 characters or more
  Oferecer("RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio",
           "<EnviarLoteRpsSincronoResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo>"
           "<Mensagem>Lote recusado</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
           "</EnviarLoteRpsSincronoResposta>");
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  n.IBSCBS = TIBSCBSDPS{};
  n.infNFSe.IBSCBS = TIBSCBSNfse{};
  n.Servico.Valores.tribFed.CST = TCST::cst01;
  n.Tomador.Endereco.xMunicipio = "Astorga";
  Itens(n, {""});
  n.Servico.ItemServico.Items(0)->CodigoCnae = "6201501";
  nfse.Emitir("5", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string msg = cidade.Mensagens(Caminho("RecepcionarSincrono")).back();
  EXPECT_EQ(orvo::testing::ConferirEsquema(
                "<EnviarLoteRpsSincronoEnvio xmlns=\"" + kNs + "\">" + msg + "</EnviarLoteRpsSincronoEnvio>",
                orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "EloTech" / "nfse_v2_03.xsd"),
            "");
}

// The test send goes as the plain message, without requester block and batch.
TEST_F(EloTech, TheTestSendHasNeitherRequesterNorBatch) {
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  Itens(n, {""});
  nfse.Emitir("5", TmodoEnvio::meTeste, false);
  const std::string envio = nfse.WebService().Emite().ArquivoEnvio;
  EXPECT_NE(envio.find("<Rps>"), std::string::npos) << envio;
  EXPECT_EQ(envio.find("IdentificacaoRequerente"), std::string::npos) << envio;
  EXPECT_EQ(envio.find("<LoteRps"), std::string::npos) << envio;
}

// Eleven items: all written, with the alert of the city's maximum.
TEST_F(EloTech, ElevenItemsAreAllWrittenWithTheAlert) {
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  const struct {
    int itens;
    bool alerta;
  } casos[] = {{10, false}, {11, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.itens);
    TNFSe n;
    PreencherNotaAbrasf2(n);
    Itens(n, std::vector<std::string>(static_cast<size_t>(c.itens), ""));
    std::string alertas;
    const std::string rps = Rps(n, &alertas);
    size_t quantos = 0;
    for (size_t p = rps.find("<ItemServico>"); p != std::string::npos; p = rps.find("<ItemServico>", p + 1)) ++quantos;
    EXPECT_EQ(quantos, static_cast<size_t>(c.itens));
    EXPECT_EQ(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 10") != std::string::npos,
              c.alerta)
        << alertas;
  }
}

// The deduction of each item by its document; none without a deduction kind; the destination with
// a CNPJ and no NIF; the special regime "7"; the items read back with their own deductions.
TEST_F(EloTech, TheDeductionsTheDestinationAndTheRegime) {
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  TNFSe n;
  PreencherNotaAbrasf2(n);
  Itens(n, {"111.444.777-35", "11.444.777/0001-61", ""});
  n.IBSCBS.dest.CNPJCPF = "11444777000161";
  n.IBSCBS.dest.xNome = "Destino SA";
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retSimplesNacional;
  const std::string rps = Rps(n);
  const struct {
    const char* trecho;
    bool presente;
  } casos[] = {
      {"<ValorLiquido>100.00</ValorLiquido><DadosDeducao><TipoDeducao>M</TipoDeducao><Cpf>11144477735</Cpf>", true},
      {"<DadosDeducao><TipoDeducao>E</TipoDeducao><Cnpj>11444777000161</Cnpj>", true},
      {"<Descricao>Item 3</Descricao><Tributavel>1</Tributavel><Quantidade>2.00000</Quantidade>"
       "<ValorUnitario>50.00000</ValorUnitario><ValorDesconto>0.00</ValorDesconto><ValorLiquido>100.00</ValorLiquido>"
       "</ItemServico>",
       true},
      {"<dest><CpfCnpj><Cnpj>11444777000161</Cnpj></CpfCnpj><cNaoNif>", true},
      {"<XNome>Destino SA</XNome>", true},
      {"<RegimeEspecialTributacao>7</RegimeEspecialTributacao>", true},
      {"<InfIbsCbs>", true},
      {"<Prestador>", true},
  };
  for (const auto& c : casos) EXPECT_EQ(rps.find(c.trecho) != std::string::npos, c.presente) << c.trecho << "\n" << rps;
  // Read back: every item with its own deduction.
  const TNFSe lida = NotaLidaPeloProvedor(nfse, rps);
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 3);
  EXPECT_EQ(lida.Servico.ItemServico.Items(0)->DadosDeducao.CpfCnpj, "11144477735");
  EXPECT_EQ(lida.Servico.ItemServico.Items(1)->DadosDeducao.TipoDeducao, TTipoDeducao::tdEquipamento);
  EXPECT_EQ(lida.Servico.ItemServico.Items(1)->DadosDeducao.CpfCnpj, "11444777000161");
  EXPECT_EQ(lida.Servico.ItemServico.Items(2)->DadosDeducao.TipoDeducao, TTipoDeducao::tdNenhum);
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0)->Quantidade, 2);
  bool ok = false;
  EXPECT_EQ(Provedor().StrToRegimeEspecialTributacao(ok, "7"), TnfseRegimeEspecialTributacao::retSimplesNacional);
  EXPECT_TRUE(ok);
}

// The INI of two items with their deductions reads back each item with the deduction of its number.
TEST_F(EloTech, TheIniItemsReadBackWithTheirOwnDeductions) {
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  TNFSe n;
  PreencherNotaAbrasf2(n);
  Itens(n, {"11144477735", "11444777000161"});
  const std::string ini = Provedor().GerarIni(n);
  TNFSe lida;
  ASSERT_TRUE(Provedor().LerIni(ini, lida));
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TDadosDeducao& a = n.Servico.ItemServico.Items(i)->DadosDeducao;
    const TDadosDeducao& b = lida.Servico.ItemServico.Items(i)->DadosDeducao;
    EXPECT_EQ(b.TipoDeducao, a.TipoDeducao);
    EXPECT_EQ(b.CpfCnpj, a.CpfCnpj);
    EXPECT_DOUBLE_EQ(b.ValorTotalNotaFiscal, a.ValorTotalNotaFiscal);
    EXPECT_DOUBLE_EQ(b.ValorADeduzir, a.ValorADeduzir);
  }
}

// An item's flag or discount and its deduction's type or amounts that are none of their kind stop
// the reading naming the section, key and text, never the table's first code or a 0 in their
// place; blank keys keep their defaults.
TEST_F(EloTech, AnUnreadableValueOfAnIniItemOrDeductionIsRefused) {
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  const std::string item = "[Itens001]\nDescricao=Suporte\n";
  const struct {
    std::string ini;
    const char* erro;
  } casos[] = {
      {item + "DescontoIncondicionado=2x\n", "[Itens001] DescontoIncondicionado=\"2x\": não é um número"},
      {item + "Tributavel=7\n", "[Itens001] Tributavel=\"7\": não é um código da tabela"},
      {item + "[DadosDeducao001]\nTipoDeducao=99\n", "[DadosDeducao001] TipoDeducao=\"99\": não é um código da tabela"},
      {item + "[DadosDeducao001]\nValorTotalNotaFiscal=1O0\n",
       "[DadosDeducao001] ValorTotalNotaFiscal=\"1O0\": não é um número"},
      {item + "[DadosDeducao001]\nPercentualADeduzir=10%\n",
       "[DadosDeducao001] PercentualADeduzir=\"10%\": não é um número"},
      {item + "[DadosDeducao001]\nValorADeduzir=cem\n", "[DadosDeducao001] ValorADeduzir=\"cem\": não é um número"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Provedor().LerIni(c.ini, n); }), c.erro) << c.ini;
  }
  TNFSe lida;
  ASSERT_TRUE(Provedor().LerIni(item + "DescontoIncondicionado=\nTributavel=\n[DadosDeducao001]\nTipoDeducao=\n"
                                       "ValorTotalNotaFiscal=12.5\nValorADeduzir= \n",
                                lida));
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
  const TItemServicoCollectionItem& i = *lida.Servico.ItemServico.Items(0);
  EXPECT_DOUBLE_EQ(i.DescontoIncondicionado, 0);
  EXPECT_DOUBLE_EQ(i.DadosDeducao.ValorTotalNotaFiscal, 12.5);
  EXPECT_DOUBLE_EQ(i.DadosDeducao.ValorADeduzir, 0);
}

// The cancellation goes with the requester block and the access key; its answer is read level by
// level, each missing level its own code.
TEST_F(EloTech, TheCancellationAnswer) {
  const std::string confirmacao =
      "<ConfirmacaoCancelamento><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>77</Numero><CpfCnpj>"
      "<Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>"
      "3550308</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento>"
      "</InfPedidoCancelamento></Pedido><DataHora>2026-12-15T09:00:00</DataHora></ConfirmacaoCancelamento>";
  const struct {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  } casos[] = {
      {"confirmed",
       "<CancelarNfseResposta><tcRetCancelamento><NfseCancelamento>" + confirmacao +
           "</NfseCancelamento></tcRetCancelamento></CancelarNfseResposta>",
       {}},
      {"no answer", "<CancelarNfseResposta/>", {{"X209", "Retorno do Cancelamento não encontrado."}}},
      {"no cancellation", "<CancelarNfseResposta><tcRetCancelamento/></CancelarNfseResposta>",
       {{"X210", "Nfse do Cancelamento não encontrada."}}},
      {"no confirmation",
       "<CancelarNfseResposta><tcRetCancelamento><NfseCancelamento/></tcRetCancelamento></CancelarNfseResposta>",
       {{"X204", "Confirmação do Cancelamento não encontrada."}}},
  };
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Oferecer("CancelarNFSe", "CancelarNfseEnvio", c.resposta);
    TInfCancelamento inf;
    inf.NumeroNFSe = "77";
    inf.CodCancelamento = "2";
    inf.CodVerificacao = "CV77";
    inf.ChaveNFSe = " CH77 ";
    inf.CodMunicipio = 3550308;
    nfse.CancelarNFSe(inf);
    const auto& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    if (c.erros.empty()) {
      EXPECT_EQ(r.RetCancelamento().DataHora, rtl::EncodeDateTime(2026, 12, 15, 9, 0, 0, 0));
      EXPECT_EQ(r.RetCancelamento().Pedido.IdentificacaoNfse.Cnpj, "11222333000181");
      EXPECT_EQ(r.RetCancelamento().Pedido.CodigoCancelamento, "2");
    }
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string msg = cidade.Mensagens(Caminho("CancelarNFSe")).back();
  EXPECT_EQ(msg.rfind("<IdentificacaoRequerente>", 0), 0u) << msg;
  EXPECT_NE(msg.find("</IdentificacaoNfse><ChaveAcesso>CH77</ChaveAcesso><CodigoCancelamento>2"), std::string::npos)
      << msg;
  // The NFS-e identified as EloTech's schema has it: no verification code after the municipality.
  EXPECT_NE(msg.find("<CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>"), std::string::npos) << msg;
}

}  // namespace elotech
}  // namespace
}  // namespace orvo::nfse::teste
