// The ISSBarueri provider against a Barueri city on the loopback service (client certificate), the
// component reading the municipality table that names it: the remittance as the city checks it,
// its status, the returned file with its NFS-e or its error codes and the NFS-e page, the
// cancellation of a held note, services taken, and the requests that send nothing.
#include "nfse/providers/issbarueri/nfse_provider_issbarueri.h"

#include <gtest/gtest.h>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/issbarueri/cidade_issbarueri_test_support.h"
#include "nfse/providers/issbarueri/nfse_issbarueri_codigos.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace issbarueri {

using Mensagens = std::vector<std::pair<std::string, std::string>>;
using Cidade = CidadeBarueriDeTeste;

class BarueriNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(bool comEnderecos = true) {
    PrepararComponenteMunicipal(nfse, pasta.path(),
                                GravarTabelaMunicipal(pasta.path() / "municipios.ini", cidade.Tabela(comEnderecos)),
                                std::stoi(Cidade::kCodigoMunicipio), Cidade::kInscricao,
                                dfe::TOrvoTipoAmbiente::taHomologacao, orvo::testing::TestPkiDir() / "ca.pem",
                                orvo::testing::TestPkiDir() / "company.pfx");
    // The note's page is the one the municipality table names ("HomLinkURL").
  }
  TOrvoNFSeProviderISSBarueri& Provedor() {
    return dynamic_cast<TOrvoNFSeProviderISSBarueri&>(*nfse.Provider());
  }
  void Emitir(const std::vector<std::string>& rps) {
    nfse.NotasFiscais().Clear();
    for (const std::string& r : rps) PreencherNotaBarueri(nfse.NotasFiscais().New()->NFSe(), r);
    nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  }
  // Send, status and download of the notes; the download's response.
  const TNFSeConsultaLoteRpsResponse& EmitirEBaixar(const std::vector<std::string>& rps) {
    Emitir(rps);
    nfse.ConsultarSituacao(nfse.WebService().Emite().Protocolo);
    nfse.ConsultarLoteRps(nfse.WebService().ConsultaSituacao().Protocolo);
    return nfse.WebService().ConsultaLoteRps();
  }

  orvo::testing::TempDir pasta;
  Cidade cidade;
  TOrvoNFSeX nfse;
};

// Three notes in "PMB004": the action in the content type, the file the city's positional check
// accepts, the protocol.
TEST_F(BarueriNaPrefeitura, ARemittanceOfThreeNotes) {
  Preparar();
  Emitir({"10", "11", "12"});
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Prefeitura().Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "PROT1");
  const auto pedidos = cidade.Prefeitura().Pedidos(Cidade::Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].acaoNoConteudo, std::string(Cidade::kNameSpace) + "/NFeLoteEnviarArquivo");
  EXPECT_EQ(pedidos[0].contentType.rfind("application/soap+xml", 0), 0u) << pedidos[0].contentType;
  EXPECT_NE(pedidos[0].sujeitoCertificado, "");
  const std::string envelope = cidade.Prefeitura().Servico.Requests().at(0).body;
  EXPECT_NE(envelope.find("<nfe:NFeLoteEnviarArquivo><nfe:VersaoSchema>1</nfe:VersaoSchema><nfe:MensagemXML>"
                          "<![CDATA[<NFeLoteEnviarArquivo xmlns=\"http://www.barueri.sp.gov.br/nfe\">"
                          "<InscricaoMunicipal>1234567</InscricaoMunicipal><CPFCNPJContrib>11.222.333/0001-81"
                          "</CPFCNPJContrib><NomeArquivoRPS>Rps-010.txt</NomeArquivoRPS>"
                          "<ApenasValidaArq>false</ApenasValidaArq><ArquivoRPSBase64>"),
            std::string::npos)
      << envelope;
  const auto arquivos = cidade.Arquivos();
  ASSERT_EQ(arquivos.size(), 1u);
  const auto conferido = orvo::testing::ConferirArquivoPosicional(arquivos[0], LeiauteRemessaBarueri());
  EXPECT_EQ(conferido.achados, std::vector<std::string>{});
  std::string tipos;
  for (const auto& l : conferido.linhas) tipos += l.tipo;
  EXPECT_EQ(tipos, "1245245245" "9");
}

// The city's refusal of the send (the same remittance identification again) is one error with the
// city's code, message and correction.
TEST_F(BarueriNaPrefeitura, ARefusedRemittanceIsOneError) {
  Preparar();
  Emitir({"10"});
  Emitir({"10"});
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros[0]->Codigo, "102");
  EXPECT_EQ(r.Erros[0]->Descricao,
            "Identificação da Remessa do Contribuinte inválida ou já informada em outro arquivo de remessa");
  EXPECT_EQ(r.Protocolo, "");
}

// The status: the situation through the city's table, the returned file's name as the protocol; an
// unknown protocol gives no list ("X201").
TEST_F(BarueriNaPrefeitura, TheRemittanceStatus) {
  Preparar();
  Emitir({"10"});
  const std::string protocolo = nfse.WebService().Emite().Protocolo;
  const struct {
    const char* codigo;
    const char* descricao;
  } situacoes[] = {{"2", "Arquivo com Erros"}, {"-2", "Aguardando Processamento"}, {"-1", "Em Processamento"},
                   {"0", "Arquivo Validado"},  {"1", "Arquivo Importado"},        {"7", "Aguardando Processamento"}};
  for (const auto& s : situacoes) {
    cidade.SituacaoForcada = s.codigo;
    nfse.ConsultarSituacao(protocolo);
    const TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao();
    EXPECT_EQ(r.Situacao, s.codigo);
    EXPECT_EQ(r.DescSituacao, s.descricao) << s.codigo;
    EXPECT_EQ(r.Protocolo, "RET1.txt");
    EXPECT_EQ(r.NumeroRps, "PROT1");
    // Only a code of the city's table is a situation the provider knows: "7" is none (the
    // description of the unknown aside), never a batch waiting to be processed.
    bool conhecida = false;
    nfse.Provider()->StrToSituacaoLoteRps(conhecida, s.codigo);
    EXPECT_EQ(conhecida, std::string(s.codigo) != "7") << s.codigo;
  }
  nfse.ConsultarSituacao("PROT99");
  const auto erros = ErrosDaResposta(nfse.WebService().ConsultaSituacao());
  EXPECT_NE(std::find(erros.begin(), erros.end(), std::pair<std::string, std::string>{"X201", "WebService retornou um XML vazio."}),
            erros.end());
  nfse.ConsultarSituacao("");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaSituacao()),
            (Mensagens{{"X101", "Número do Protocolo não informado."}}));
}

// A successful returned file: the NFS-e data, the page fetched with the percent-encoded
// authenticity code and document, its NFS-e stored and read back.
TEST_F(BarueriNaPrefeitura, TheReturnedFileAndThePage) {
  Preparar();
  const TNFSeConsultaLoteRpsResponse& r = EmitirEBaixar({"10"});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroRps, "0000000010");
  EXPECT_EQ(r.NumeroNota, "000001");
  EXPECT_EQ(r.Protocolo, "AUT0000000010/X+Y");
  EXPECT_EQ(r.Situacao, "1");
  EXPECT_EQ(r.DescSituacao, "Arquivo Importado");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0));
  EXPECT_EQ(cidade.PaginasPedidas(), (std::vector<std::string>{
                                         "/barueri/nfe/xmlNFe.ashx?codigoautenticidade=AUT0000000010%2FX%2BY"
                                         "&numdoc=12345678000195"}));
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  const TNFSe& n = nfse.NotasFiscais().Items(0)->NFSe();
  EXPECT_EQ(n.Numero, "000001");
  EXPECT_EQ(n.CodigoVerificacao, "AUT0000000010/X+Y");
  EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente Exemplo Ltda");
}

// A download without the city's document of the note (a web page) is no note: the batch query
// fails naming the download, the page kept in XmlRetorno, and the note is neither taken nor saved.
TEST_F(BarueriNaPrefeitura, APageWithoutTheNfseIsNoNote) {
  Preparar();
  cidade.PaginaSemMarcador = "<html><body>Erro</body></html>";
  const TNFSeConsultaLoteRpsResponse& r = EmitirEBaixar({"10"});
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_NE(r.Erros.Items(0)->Descricao.find("O download da NFS-e 000001 ("), std::string::npos)
      << r.Erros.Items(0)->Descricao;
  EXPECT_NE(r.Erros.Items(0)->Descricao.find("trouxe uma página HTML"), std::string::npos)
      << r.Erros.Items(0)->Descricao;
  EXPECT_EQ(r.XmlRetorno(), "<html><body>Erro</body></html>");
  const TNFSe& n = nfse.NotasFiscais().Items(0)->NFSe();
  EXPECT_EQ(n.Numero, "");
  EXPECT_TRUE(nfse.NotasFiscais().Items(0)->NomeArq.empty());
}

// The issue date and time of the returned record: blank, the note has none; a date or a time that
// is none makes the reply unreadable, naming it, and nothing is fetched nor stored.
TEST_F(BarueriNaPrefeitura, AnIssueDateThatIsNoneMakesTheReturnedFileUnreadable) {
  const std::string ilegivel = "Resposta do serviço ilegível: Campo <Registro 2/";
  const struct {
    const char* rps;
    const char* dataHora;
    std::string erro;
  } casos[] = {
      {"11", "20261214101112", ""},
      {"12", "              ", ""},
      {"13", "20261314101112", ilegivel + "DataEmissao> com conteúdo inválido: \"20261314\""},
      {"14", "2026121A101112", ilegivel + "DataEmissao> com conteúdo inválido: \"2026121A\""},
      {"15", "20261214256100", ilegivel + "HoraEmissao> com conteúdo inválido: \"256100\""},
      {"16", "        101112", ilegivel + "DataEmissao> com conteúdo inválido: \"\""},
  };
  Preparar();
  for (const auto& c : casos) {
    cidade.DataHoraEmitida = c.dataHora;
    const size_t paginas = cidade.PaginasPedidas().size();
    const TNFSeConsultaLoteRpsResponse& r = EmitirEBaixar({c.rps});
    const TNFSe& n = nfse.NotasFiscais().Items(0)->NFSe();
    if (c.erro.empty()) {
      EXPECT_EQ(ErrosDaResposta(r), Mensagens{}) << c.dataHora;
      EXPECT_TRUE(r.Sucesso) << c.dataHora;
      EXPECT_EQ(r.Data, c.rps == std::string("11") ? rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0) : 0)
          << c.dataHora;
      EXPECT_FALSE(n.Numero.empty()) << c.dataHora;
    } else {
      EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"X999", c.erro}})) << c.dataHora;
      EXPECT_FALSE(r.Sucesso) << c.dataHora;
      EXPECT_EQ(cidade.PaginasPedidas().size(), paginas) << c.dataHora;
      EXPECT_EQ(n.Numero, "") << c.dataHora;
    }
  }
}

// A page that cannot be fetched ends the reading with "X999" and stores no NFS-e.
TEST_F(BarueriNaPrefeitura, AFailedPageIsX999AndNothingStored) {
  Preparar();
  Provedor().ConfigWebServices().Homologacao.LinkURL = "https://127.0.0.1:1/nfe/xmlNFe.ashx";
  const TNFSeConsultaLoteRpsResponse& r = EmitirEBaixar({"10"});
  EXPECT_FALSE(r.Sucesso);
  const auto erros = ErrosDaResposta(r);
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X999");
  EXPECT_EQ(erros[0].second.rfind("Erro de Conexão: ", 0), 0u) << erros[0].second;
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "");
}

// An RPS the city had issued before comes back with the code "205": one error with the table's
// texts, nothing stored.
TEST_F(BarueriNaPrefeitura, ErrorCodesOfTheReturnedFile) {
  Preparar();
  EmitirEBaixar({"10"});
  nfse.NotasFiscais().Clear();
  PreencherNotaBarueri(nfse.NotasFiscais().New()->NFSe(), "10");
  nfse.NotasFiscais().Items(0)->NFSe().IdentificacaoRemessa = "77";
  nfse.Emitir("2", TmodoEnvio::meAutomatico, false);
  nfse.ConsultarSituacao(nfse.WebService().Emite().Protocolo);
  nfse.ConsultarLoteRps(nfse.WebService().ConsultaSituacao().Protocolo);
  const TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps();
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros[0]->Codigo, "205");
  EXPECT_EQ(r.Erros[0]->Descricao, "Número de RPS já enviado");
  EXPECT_EQ(r.Erros[0]->Correcao, "Informar um Número de RPS Válido");
  EXPECT_EQ(cidade.PaginasPedidas().size(), 1u);
}

// The error codes of a returned line: ";" and blanks separate, quotes group; a code outside the
// table, and "999", read "Desconhecido"; the table in the city's order.
TEST(CodigosBarueri, ErrorCodesOfALine) {
  const std::string registro = "2" + std::string(1969, ' ');
  EXPECT_FALSE(LinhaComErrosBarueri(registro));
  EXPECT_FALSE(LinhaComErrosBarueri("X" + registro.substr(1) + "231"));
  EXPECT_TRUE(LinhaComErrosBarueri(registro + "231"));
  EXPECT_EQ(CodigosDaLinhaBarueri(registro + "231;236"), (std::vector<std::string>{"231", "236"}));
  EXPECT_EQ(CodigosDaLinhaBarueri(registro + "231 236;;\"900\""), (std::vector<std::string>{"231", "236", "900"}));
  const struct {
    const char* codigo;
    const char* descricao;
  } casos[] = {{"236", "Indicador CPF/CNPJ Inválido"},
               {"900", "Tamanho do Registro diferente da especificação do layout"},
               {"777", "Desconhecido"},
               {"999", "Desconhecido"},
               {"228", "Reservado"}};
  for (const auto& c : casos)
    EXPECT_EQ(CodigoErroDescricaoBarueri(StrToCodigoErroBarueri(c.codigo)), c.descricao) << c.codigo;
  EXPECT_EQ(CodigoErroCorrecaoBarueri(StrToCodigoErroBarueri("777")), "Desconhecido");
  EXPECT_EQ(QuantidadeCodigosErroBarueri(), 134);
  EXPECT_EQ(CodigoErroBarueri(0), "100");
  EXPECT_EQ(CodigoErroBarueri(StrToCodigoErroBarueri("000")), "000");
  EXPECT_EQ(StrToCodigoErroBarueri("000"), 3 + 67 + 6 + 4);
}

// Cancellation: every missing input reported at once and nothing sent; a note the component does
// not hold is an error naming it and nothing is sent; a held note goes alone, "C" in record 2.
TEST_F(BarueriNaPrefeitura, Cancellation) {
  Preparar();
  nfse.NotasFiscais().Clear();
  TInfCancelamento vazio;
  nfse.CancelarNFSe(vazio);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()),
            (Mensagens{{"X108", "Número da NFSe não informado."},
                       {"X109", "Código de Cancelamento não informado."},
                       {"X110", "Motivo do Cancelamento não informado."},
                       {"X002", "Nenhum RPS adicionado ao componente."}}));
  EXPECT_TRUE(cidade.Prefeitura().NadaRecebido());

  PreencherNotaBarueri(nfse.NotasFiscais().New()->NFSe(), "10");
  TInfCancelamento inf;
  inf.NumeroNFSe = "000001";
  inf.CodCancelamento = "02";
  inf.MotCancelamento = "Dados incorretos";
  inf.NumeroRps = 99;
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()),
            (Mensagens{{"X002", "Nenhuma nota do componente com o RPS 99."}}));
  EXPECT_TRUE(cidade.Prefeitura().NadaRecebido());

  inf.NumeroRps = 10;
  nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(cidade.Prefeitura().Findings(), std::vector<std::string>{});
  EXPECT_NE(r.ArquivoEnvio.find("<NomeArquivoRPS>Rps-Canc-10.txt</NomeArquivoRPS>"), std::string::npos);
  // The remittance's protocol is what says the city took the cancellation.
  EXPECT_FALSE(r.Protocolo.empty());
  const auto arquivos = cidade.Arquivos();
  ASSERT_EQ(arquivos.size(), 1u);
  EXPECT_EQ(arquivos[0].substr(0, 1), "2");
  EXPECT_EQ(arquivos[0].substr(39, 3), "C02");
  EXPECT_EQ(arquivos[0].find("\r\n9"), std::string::npos);
}

// Services taken: a start date alone writes no period; the city's notes stored.
TEST_F(BarueriNaPrefeitura, ServicesTaken) {
  Preparar();
  TInfConsultaNFSe inf;
  inf.tpConsulta = TtpConsulta::tcServicoTomado;
  inf.CNPJTomador = Cidade::kCnpj;
  inf.DataInicial = rtl::EncodeDate(2026, 12, 1);
  nfse.ConsultarNFSeGenerico(inf);
  const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.ArquivoEnvio, std::string("<NFeRecebidaPeriodo xmlns=\"") + Cidade::kNameSpace +
                                "\"><CPFCNPJTomador>11222333000181</CPFCNPJTomador><Pagina>1</Pagina>"
                                "</NFeRecebidaPeriodo>");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "000501");

  inf.CNPJTomador = "99999999000191";
  nfse.ConsultarNFSeGenerico(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()),
            (Mensagens{{"X203", "Não foi retornado nenhuma NFSe."}}));
}

// Without the send's address: "X999" "Erro de Conexão: ERR_SEM_URL", nothing sent.
TEST_F(BarueriNaPrefeitura, WithoutAnAddressNothingIsSent) {
  Preparar(false);
  Emitir({"10"});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), (Mensagens{{"X999", "Erro de Conexão: ERR_SEM_URL"}}));
  EXPECT_TRUE(cidade.Prefeitura().NadaRecebido());
}

}  // namespace issbarueri
}  // namespace
}  // namespace orvo::nfse::teste
