// nfse/ini/nfse_ini_test.cpp — the NFS-e INI form: the written text byte for byte, reading it
// back, the reader's rules for sections, keys, values and lists.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "foundation/base.h"
#include "nfse/ini/nfse_ini_test_textos.h"
#include "nfse/ini/nfse_ini_writer.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "nfse/xml/nfse_xml_reader.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse::teste {
namespace {

// 15 March 2024, 10:20:30, the moment of every case.
const rtl::TDateTime kAgora = rtl::EncodeDateTime(2024, 3, 15, 10, 20, 30, 0);

class FormaIni : public ::testing::Test {
 protected:
  FormaIni() : provedor(TOrvoNFSeXProvider::Criar<TProvedorDeTeste>(&componente)) {
    relogioAnterior = rtl::SetLocalClock([] { return kAgora; });
  }
  ~FormaIni() override { rtl::SetLocalClock(relogioAnterior); }

  std::string Gravar(TNFSe& nota, bool documentar = false, bool todas = false) {
    TNFSeIniWriter escritor(nota, *provedor);
    escritor.Documentar = documentar;
    escritor.GerarSecaoOpcional = todas;
    return escritor.GerarArquivoIni();
  }
  bool Ler(const std::string& texto, TNFSe& nota) {
    TNFSeRClass leitor(*provedor);
    leitor.NFSe = &nota;
    leitor.Arquivo = texto;
    return leitor.LerIni();
  }

  TOrvoNFSeX componente;
  std::shared_ptr<TProvedorDeTeste> provedor;
  rtl::TLocalClock relogioAnterior;
};

// A filled RPS: identification, parties, one item with its address, the activity sections,
// rooms, expenses, generic fields, a copy address and the payment with two instalments.
void Preencher(TNFSe& n) {
  n.IdentificacaoRps.Numero = "123";
  n.IdentificacaoRps.Serie = "A1";
  n.DataEmissao = n.DataEmissaoRps = rtl::EncodeDateTime(2024, 2, 1, 8, 30, 0, 0);
  n.Competencia = rtl::EncodeDate(2024, 2, 1);
  n.verAplic = "Caixa-2.1";
  n.OutrasInformacoes = "Primeira linha\r\nSegunda linha";
  n.Vencimento = rtl::EncodeDate(2024, 3, 10);
  n.DataPagamento = rtl::EncodeDate(2024, 3, 5);
  n.dhRecebimento = rtl::EncodeDateTime(2024, 2, 1, 9, 0, 0, 0);
  n.NaturezaOperacao = TnfseNaturezaOperacao::no2;
  n.PercentualCargaTributariaMunicipal = 2.5;
  n.ValorCargaTributariaMunicipal = 1234.5;
  n.InformacoesComplementares = "Entrega no balcao";
  n.RpsSubstituido.Numero = "122";
  n.RpsSubstituido.Serie = "A1";
  auto& pr = n.Prestador;
  pr.IdentificacaoPrestador.CpfCnpj = "12345678000195";
  pr.IdentificacaoPrestador.InscricaoMunicipal = "4567";
  pr.RazaoSocial = "Oficina Boa Vista Ltda";
  pr.Endereco.Endereco = "Rua das Flores";
  pr.Endereco.Numero = "10";
  pr.Endereco.Bairro = "Centro Histórico";
  pr.Endereco.CodigoMunicipio = "4205407";
  pr.Endereco.UF = "SC";
  pr.Endereco.CEP = "88010000";
  pr.Endereco.CodigoPais = 1058;
  pr.Contato.Email = "contato@boavista.com.br";
  n.OptanteSN = TOptanteSN::osnOptanteMEEPP;
  n.OptanteSimplesNacional = TnfseSimNao::snSim;
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP;
  n.IncentivadorCultural = TnfseSimNao::snNao;
  auto& to = n.Tomador;
  to.IdentificacaoTomador.CpfCnpj = "98765432100";
  to.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF;
  to.RazaoSocial = "Maria da Silva";
  to.Endereco.Endereco = "Av. Beira Mar";
  to.Endereco.Numero = "500";
  to.Endereco.UF = "SC";
  to.Contato.Telefone = "48999990000";
  auto& it = *n.Servico.ItemServico.New();
  it.Descricao = "Troca de oleo\r\nFiltro incluso";
  it.ItemListaServico = "14.01";
  it.Quantidade = 2;
  it.ValorUnitario = 75.25;
  it.ValorTotal = 150.5;
  it.BaseCalculo = 150.5;
  it.Aliquota = 2;
  it.ValorISS = 3.01;
  it.CodMunPrestacao = "4205407";
  it.Endereco.Endereco = "Rua das Flores";
  it.Endereco.Numero = "10";
  n.ConstrucaoCivil.CodigoObra = "OB-7";
  n.Servico.comExt.tpMoeda = 220;
  n.Servico.comExt.vServMoeda = 12.5;
  n.Servico.Evento.xNome = "Feira do Livro";
  n.Servico.Evento.dtIni = rtl::EncodeDate(2024, 4, 1);
  auto& q = *n.Quartos.New();
  q.CodigoInternoQuarto = 12;
  q.QtdHospedes = 2;
  q.CheckIn = rtl::EncodeDateTime(2024, 2, 1, 14, 0, 0, 0);
  q.QtdDiarias = 3;
  q.ValorDiaria = 200;
  auto& d = *n.Despesa.New();
  d.nItemDesp = "1";
  d.xDesp = "Estacionamento";
  d.dDesp = rtl::EncodeDate(2024, 2, 1);
  d.vDesp = 15.75;
  auto& g = *n.Genericos.New();
  g.Titulo = "Pedido";
  g.Descricao = "PV-88";
  n.email.New()->emailCC = "financeiro@cliente.com.br";
  n.CondicaoPagamento.QtdParcela = 2;
  n.CondicaoPagamento.Condicao = TnfseCondicaoPagamento::cpAPrazo;
  n.CondicaoPagamento.DataVencimento = rtl::EncodeDate(2024, 3, 10);
  n.CondicaoPagamento.DataCriacao = rtl::EncodeDate(2024, 2, 1);
  for (int i = 1; i <= 2; ++i) {
    auto& p = *n.CondicaoPagamento.Parcelas.New();
    p.Parcela = std::to_string(i);
    p.DataVencimento = rtl::EncodeDate(2024, 2 + i, 10);
    p.Valor = 75.25;
  }
}

TTipoLancamento StrParaTipoLancamentoOu(std::string_view codigo) {
  bool ok = false;
  return StrParaTipoLancamento(ok, codigo);
}

std::string ComCRLF(std::string_view texto) {
  std::string r;
  for (char c : texto) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

// ---- The written text ----------------------------------------------------------------------

TEST_F(FormaIni, FilledRpsIsWrittenByteForByte) {
  TNFSe nota;
  Preencher(nota);
  EXPECT_EQ(Gravar(nota), ComCRLF(kRpsPreenchido));
  EXPECT_EQ(Gravar(nota, true), ComCRLF(kRpsPreenchidoDocumentado));
}

TEST_F(FormaIni, WithoutCommentsEverySectionEndsInOneEmptyLineAndNoMarkerRemains) {
  TNFSe nota;
  Preencher(nota);
  const std::string texto = Gravar(nota, false, true);
  EXPECT_EQ(texto.find("Orvo"), std::string::npos);
  EXPECT_EQ(texto.find("\r\n;"), std::string::npos);
  EXPECT_EQ(texto.find("\r\n\r\n\r\n"), std::string::npos);
  // Every header but the first follows an empty line, and every empty line comes before a header
  // or ends the text.
  for (size_t pos = texto.find("\r\n["); pos != std::string::npos; pos = texto.find("\r\n[", pos + 1))
    EXPECT_EQ(texto.compare(pos - 2, 2, "\r\n"), 0) << texto.substr(pos, 30);
  for (size_t pos = texto.find("\r\n\r\n"); pos != std::string::npos; pos = texto.find("\r\n\r\n", pos + 1))
    EXPECT_TRUE(pos + 4 == texto.size() || texto[pos + 4] == '[') << texto.substr(pos, 30);
  // All the optional sections are there.
  for (const char* secao : {"[NFSeSubstituicao]", "[Intermediario]", "[LocacaoSubLocacao]", "[Rodoviaria]",
                            "[InformacoesComplementares]", "[Transportadora]"})
    EXPECT_NE(texto.find(secao), std::string::npos) << secao;
}

TEST_F(FormaIni, DocumentedEmptyRoomListKeepsItsTwoCommentLines) {
  TNFSe nota;
  const std::string texto = Gravar(nota, true);
  EXPECT_NE(texto.find("[Quartos001]\r\n"
                       "; O Indice varia de 001 até 999, deve ser informado com 3 digito(s).\r\n"
                       "; Seção Opcional que contem dados dos Quartos - Provedor iiBrasil\r\n"
                       "[Despesas001]\r\n"),
            std::string::npos);
  // A taker without tax number is left out, but documented its header and comment remain.
  EXPECT_NE(texto.find("[Tomador]\r\n; Seção Opcional que contem dados do Tomador.\r\n[Intermediario]"),
            std::string::npos);
  EXPECT_EQ(Gravar(nota).find("[Tomador]"), std::string::npos);
}

TEST_F(FormaIni, UnsetDatesAreWrittenAsTodayOrTheZeroDate) {
  TNFSe nota;
  const std::string texto = Gravar(nota);
  EXPECT_NE(texto.find("\r\nVencimento=15/03/2024\r\n"), std::string::npos);
  EXPECT_NE(texto.find("\r\nDataPagamento=15/03/2024\r\n"), std::string::npos);
  EXPECT_NE(texto.find("\r\ndhRecebimento=15/03/2024 10:20:30\r\n"), std::string::npos);
  EXPECT_NE(texto.find("\r\nDataEmissaoRPS=30/12/1899\r\n"), std::string::npos);
}

TEST_F(FormaIni, PaymentWithoutDueDateWritesCountAndConditionOnly) {
  TNFSe nota;
  EXPECT_EQ(Gravar(nota).find("[CondicaoPagamento]"), std::string::npos);
  nota.CondicaoPagamento.QtdParcela = 1;
  EXPECT_NE(Gravar(nota).find("[CondicaoPagamento]\r\nQtdParcela=1\r\nCondicao=1\r\n\r\n"), std::string::npos);
}

// A note without items is written with one item made from its service data; the note keeps no
// trace of it.
TEST_F(FormaIni, NoteWithoutItemsIsWrittenWithAnItemFromTheServiceAndStaysUnchanged) {
  TNFSe nota;
  nota.Servico.Discriminacao = "Consulta\r\ntecnica";
  nota.Servico.CodigoMunicipio = "4205407";
  nota.Servico.Valores.ValorServicos = 80;
  nota.Servico.Valores.ValorIss = 4;
  const std::string texto = Gravar(nota, false, true);
  EXPECT_EQ(nota.Servico.ItemServico.Count(), 0);
  EXPECT_NE(texto.find("[Itens001]\r\nDescricao=Consulta;tecnica\r\n"), std::string::npos);
  for (const char* linha : {"\r\nTipoUnidade=2\r\n", "\r\nUnidade=\r\n", "\r\nValorIss=4\r\n", "\r\nValorTotal=80\r\n",
                            "\r\nTributavel=1\r\n", "\r\nCodMunPrestacao=4205407\r\n", "\r\nTribMunPrestador=1\r\n"})
    EXPECT_NE(texto.find(linha), std::string::npos) << linha;
  EXPECT_EQ(texto.find("ValorRecebido="), std::string::npos);
  EXPECT_NE(texto.find("[EnderecoServico001]\r\nEnderecoInformado="), std::string::npos);
  EXPECT_EQ(Gravar(nota, false, true), texto);
}

// A line break of any kind (CR LF, a lone LF as a document may carry it, a lone CR) is written as
// the provider's token, so no text ends its key's line early; each reads back as CR LF.
TEST_F(FormaIni, EveryKindOfLineBreakIsWrittenAsTheToken) {
  for (const char* quebra : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(quebra[0] == '\r' ? (quebra[1] ? "CR LF" : "CR") : "LF");
    TNFSe nota;
    Preencher(nota);
    nota.Servico.ItemServico.Items(0)->Descricao = std::string("Consulta") + quebra + "tecnica";
    nota.OutrasInformacoes = std::string("Obs 1") + quebra + "Obs 2";
    const std::string texto = Gravar(nota);
    TNFSe lida;
    ASSERT_TRUE(Ler(texto, lida));
    ASSERT_EQ(lida.Servico.ItemServico.Count(), nota.Servico.ItemServico.Count()) << texto;
    EXPECT_EQ(lida.Servico.ItemServico.Items(0)->Descricao, "Consulta\r\ntecnica") << texto;
    EXPECT_EQ(lida.OutrasInformacoes, "Obs 1\r\nObs 2") << texto;
  }
}

// ---- Reading back ---------------------------------------------------------------------------

TEST_F(FormaIni, WrittenRpsReadsBackFieldByField) {
  TNFSe original;
  Preencher(original);
  TNFSe lida;
  ASSERT_TRUE(Ler(Gravar(original), lida));
  using Campo = std::function<std::string(const TNFSe&)>;
  auto data = [](rtl::TDateTime d) { return rtl::DateTimeToStr(d, rtl::BrazilianFormatSettings()); };
  auto num = [](double v) { return std::to_string(v); };
  const std::pair<const char*, Campo> campos[] = {
      {"Rps.Numero", [](const TNFSe& n) { return n.IdentificacaoRps.Numero; }},
      {"Rps.Serie", [](const TNFSe& n) { return n.IdentificacaoRps.Serie; }},
      {"DataEmissaoRps", [&](const TNFSe& n) { return data(n.DataEmissaoRps); }},
      {"Competencia", [&](const TNFSe& n) { return data(n.Competencia); }},
      {"Vencimento", [&](const TNFSe& n) { return data(n.Vencimento); }},
      {"dhRecebimento", [&](const TNFSe& n) { return data(n.dhRecebimento); }},
      {"OutrasInformacoes", [](const TNFSe& n) { return n.OutrasInformacoes; }},
      {"NaturezaOperacao", [](const TNFSe& n) { return NaturezaOperacaoParaStr(n.NaturezaOperacao); }},
      {"ValorCargaTributariaMunicipal", [&](const TNFSe& n) { return num(n.ValorCargaTributariaMunicipal); }},
      {"RpsSubstituido", [](const TNFSe& n) { return n.RpsSubstituido.Numero + "/" + n.RpsSubstituido.Serie; }},
      // The provider's tax number, special regime and the taker's person type travel under the
      // writer's keys and are read from them.
      {"Prestador.CpfCnpj", [](const TNFSe& n) { return n.Prestador.IdentificacaoPrestador.CpfCnpj; }},
      {"RegimeEspecialTributacao",
       [](const TNFSe& n) { return std::to_string(static_cast<int>(n.RegimeEspecialTributacao)); }},
      {"Tomador.Tipo", [](const TNFSe& n) { return std::to_string(static_cast<int>(n.Tomador.IdentificacaoTomador.Tipo)); }},
      {"Prestador.Bairro", [](const TNFSe& n) { return n.Prestador.Endereco.Bairro; }},
      {"Prestador.UF", [](const TNFSe& n) { return n.Prestador.Endereco.UF; }},
      {"OptanteSN", [](const TNFSe& n) { return OptanteSNParaStr(n.OptanteSN); }},
      {"Tomador", [](const TNFSe& n) { return n.Tomador.RazaoSocial + n.Tomador.Endereco.Endereco + n.Tomador.Contato.Telefone; }},
      {"Item.Descricao", [](const TNFSe& n) { return n.Servico.ItemServico[0]->Descricao; }},
      {"Item.ValorUnitario", [&](const TNFSe& n) { return num(n.Servico.ItemServico[0]->ValorUnitario); }},
      {"Item.ValorTotal", [&](const TNFSe& n) { return num(n.Servico.ItemServico[0]->ValorTotal); }},
      {"Item.CodMunPrestacao", [](const TNFSe& n) { return n.Servico.ItemServico[0]->CodMunPrestacao; }},
      {"ConstrucaoCivil", [](const TNFSe& n) { return n.ConstrucaoCivil.CodigoObra; }},
      {"comExt", [&](const TNFSe& n) { return num(n.Servico.comExt.vServMoeda) + num(n.Servico.comExt.tpMoeda); }},
      {"Evento", [&](const TNFSe& n) { return n.Servico.Evento.xNome + data(n.Servico.Evento.dtIni); }},
      {"Quarto", [&](const TNFSe& n) { return data(n.Quartos[0]->CheckIn) + num(n.Quartos[0]->ValorDiaria); }},
      {"Despesa", [&](const TNFSe& n) { return n.Despesa[0]->xDesp + data(n.Despesa[0]->dDesp) + num(n.Despesa[0]->vDesp); }},
      {"Generico", [](const TNFSe& n) { return n.Genericos[0]->Titulo + n.Genericos[0]->Descricao; }},
      {"CondicaoPagamento",
       [&](const TNFSe& n) { return data(n.CondicaoPagamento.DataVencimento) + std::to_string(n.CondicaoPagamento.QtdParcela); }},
      {"Parcela2", [&](const TNFSe& n) { return n.CondicaoPagamento.Parcelas[1]->Parcela + data(n.CondicaoPagamento.Parcelas[1]->DataVencimento) + num(n.CondicaoPagamento.Parcelas[1]->Valor); }},
  };
  for (const auto& [nome, campo] : campos) EXPECT_EQ(campo(lida), campo(original)) << nome;
  EXPECT_EQ(lida.Prestador.cUF, 42);
  EXPECT_EQ(lida.CondicaoPagamento.Parcelas.Count(), 2);

  // Written again, the note read gives the same text but for the sections only the writer knows
  // (the item's address, the copy addresses, the payment's creation date, written as today when
  // unset).
  std::string esperado = ComCRLF(kRpsPreenchido);
  esperado.replace(esperado.find("DataCriacao=01/02/2024"), 22, "DataCriacao=15/03/2024");
  for (const char* secao : {"[EnderecoServico001]", "[Email1]"}) {
    const size_t inicio = esperado.find(secao);
    esperado.erase(inicio, esperado.find("\r\n[", inicio) + 2 - inicio);
  }
  EXPECT_EQ(Gravar(lida), esperado);
}

TEST_F(FormaIni, TipoXmlDecidesWhetherTheRpsFormIsRead) {
  const struct {
    const char* identificacao;
    bool lida;
  } casos[] = {{"", true}, {"[IdentificacaoNFSe]\nTipoXML=RPS\n", true}, {"[IdentificacaoNFSe]\nTipoXML=NFSE\n", false},
               {"[IdentificacaoNFSe]\nTipoXML=rps\n", false}};
  for (const auto& c : casos) {
    TNFSe nota;
    EXPECT_TRUE(Ler(std::string(c.identificacao) + "[IdentificacaoRps]\nNumero=7\n", nota)) << c.identificacao;
    EXPECT_EQ(nota.IdentificacaoRps.Numero, c.lida ? "7" : "") << c.identificacao;
  }
}

TEST_F(FormaIni, AnUnknownCodeStopsTheReading) {
  TNFSe nota;
  try {
    Ler("[IdentificacaoRps]\nNumero=9\nNaturezaOperacao=XYZ\n[Prestador]\nRazaoSocial=Nao lida\n", nota);
    FAIL() << "sem exceção";
  } catch (const foundation::EOrvoException& e) {
    EXPECT_STREQ(e.what(), "Valor string inválido para TnfseNaturezaOperacao: XYZ");
  }
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "9");
  EXPECT_EQ(nota.Prestador.RazaoSocial, "");
  // A blank code reads as an empty one always did.
  TNFSe branca;
  EXPECT_TRUE(Ler("[IdentificacaoNFSe]\nTipoEmissao=\n", branca));
  EXPECT_EQ(branca.TipoEmissao, TTipoEmissao::teNormalNFSe);
}

// A number, amount, date, flag or code of the form that is there and is none of its kind stops
// the reading naming its section, key and text, never a 0, no date, the default or the table's
// first value in its place.
TEST_F(FormaIni, AValueThatIsNoneOfItsKindNamesItsSectionAndKey) {
  const struct {
    const char* texto;
    const char* mensagem;
  } casos[] = {
      {"[IdentificacaoNFSe]\nTipoEmissao=X\n", "[IdentificacaoNFSe] TipoEmissao=\"X\": não é um código aceito"},
      {"[IdentificacaoRps]\nValorCargaTributariaMunicipal=1,2x\n",
       "[IdentificacaoRps] ValorCargaTributariaMunicipal=\"1,2x\": não é um número"},
      {"[ComercioExterior]\nvServMoeda=12.5\n",
       "[ComercioExterior] vServMoeda=\"12.5\": não é um número (vírgula decimal)"},
      {"[IdentificacaoRps]\nDataEmissao=31/02/2024\n",
       "[IdentificacaoRps] DataEmissao=\"31/02/2024\": não é uma data válida"},
      {"[Parcelas01]\nParcela=1\nValor=10\nDataVencimento=amanhã\n",
       "[Parcelas01] DataVencimento=\"amanhã\": não é uma data válida"},
      {"[Parcelas01]\nParcela=1\nValor=dez\n", "[Parcelas01] Valor=\"dez\": não é um número"},
      {"[Itens001]\nDescricao=A\nCodigoMunicipio=X\n", "[Itens001] CodigoMunicipio=\"X\": não é um número inteiro"},
      // The codes the provider converts with its own table.
      {"[IdentificacaoRps]\nTipo=9\n", "[IdentificacaoRps] Tipo=\"9\": não é um código da tabela"},
      {"[IdentificacaoRps]\nStatus=X\n", "[IdentificacaoRps] Status=\"X\": não é um código da tabela"},
      {"[Prestador]\nOptanteSN=sim\n", "[Prestador] OptanteSN=\"sim\": não é um código da tabela"},
      {"[Servico]\nExigibilidadeISS=42\n", "[Servico] ExigibilidadeISS=\"42\": não é um código da tabela"},
      {"[Itens001]\nDescricao=A\nTributavel=talvez\n", "[Itens001] Tributavel=\"talvez\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    TNFSe nota;
    std::string erro;
    try {
      Ler(c.texto, nota);
    } catch (const std::exception& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, c.mensagem) << c.texto;
  }
}

TEST_F(FormaIni, ValuesAreReadByTheirKind) {
  TNFSe nota;
  Ler("[ComercioExterior]\nvServMoeda=12,5\n", nota);
  EXPECT_DOUBLE_EQ(nota.Servico.comExt.vServMoeda, 12.5);
  Ler("[ComercioExterior]\nvServMoeda=\n", nota);
  EXPECT_DOUBLE_EQ(nota.Servico.comExt.vServMoeda, 0);
  for (const char* numero : {"12.5", "12,5"}) {
    Ler(std::string("[IdentificacaoRps]\nValorCargaTributariaMunicipal=") + numero + "\n", nota);
    EXPECT_DOUBLE_EQ(nota.ValorCargaTributariaMunicipal, 12.5) << numero;
  }
  Ler("[IdentificacaoRps]\nValorCargaTributariaMunicipal=1.234,56\n", nota);
  EXPECT_DOUBLE_EQ(nota.ValorCargaTributariaMunicipal, 1234.56);

  TNFSe soEmissao;
  Ler("[IdentificacaoRps]\nDataEmissao=01/02/2024\n", soEmissao);
  EXPECT_EQ(soEmissao.DataEmissao, rtl::EncodeDate(2024, 2, 1));
  EXPECT_EQ(soEmissao.DataEmissaoRps, rtl::EncodeDate(2024, 2, 1));

  TNFSe parcela;
  Ler("[Parcelas01]\nParcela=1\nValor=10\n", parcela);
  ASSERT_EQ(parcela.CondicaoPagamento.Parcelas.Count(), 1);
  EXPECT_EQ(parcela.CondicaoPagamento.Parcelas[0]->DataVencimento, kAgora);
}

// ---- Lists ----------------------------------------------------------------------------------

TEST_F(FormaIni, ThreeItemsTravelAndTheirLineBreaksComeBack) {
  TNFSe nota;
  for (const char* d : {"Um\r\nlinha 2", "Dois", "Tres"}) nota.Servico.ItemServico.New()->Descricao = d;
  TNFSe lida;
  Ler(Gravar(nota), lida);
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lida.Servico.ItemServico[i]->Descricao, nota.Servico.ItemServico[i]->Descricao);
}

TEST_F(FormaIni, EachListEndsAtItsSentinel) {
  TNFSe nota;
  Ler("[Itens001]\nDescricao=\n[Itens002]\nQuantidade=1\n[Itens003]\nDescricao=Tres\n"
      "[Genericos1]\nTitulo=A\n[Genericos3]\nTitulo=C\n"
      "[Deducoes001]\nValorDeduzir=\n"
      "[Despesas001]\nvDesp=FIM\n[Quartos001]\nCodigoInternoQuarto=\n[Parcelas01]\nParcela=\n",
      nota);
  // An empty description still makes an item; a missing one ends the list.
  EXPECT_EQ(nota.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(nota.Genericos.Count(), 1);
  EXPECT_EQ(nota.Despesa.Count(), 0);
  EXPECT_EQ(nota.Quartos.Count(), 0);
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas.Count(), 1);
}

TEST_F(FormaIni, ReadingOneTextTwiceDoublesEveryList) {
  TNFSe original;
  Preencher(original);
  const std::string texto = Gravar(original);
  TNFSe nota;
  Ler(texto, nota);
  Ler(texto, nota);
  EXPECT_EQ(nota.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(nota.Quartos.Count(), 2);
  EXPECT_EQ(nota.Despesa.Count(), 2);
  EXPECT_EQ(nota.Genericos.Count(), 2);
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas.Count(), 4);
}

TEST_F(FormaIni, SectionAndKeyNamesAreReadInAnyCase) {
  TNFSe nota;
  Ler("[identificacaorps]\nnumero=55\n[ITENS001]\ndescricao=Peca\n[prestador]\ncnpj=1\n", nota);
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "55");
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(nota.Servico.ItemServico[0]->Descricao, "Peca");
  EXPECT_EQ(nota.Prestador.IdentificacaoPrestador.CpfCnpj, "1");
}

TEST_F(FormaIni, TheReadersOwnKeysWinOverTheWritersKeys) {
  TNFSe nota;
  Ler("[Prestador]\nCNPJCPF=111\nCNPJ=222\nRegimeEspTrib=6\nRegime=1\n[Tomador]\nTipoPessoa=3\nTipo=2\n", nota);
  EXPECT_EQ(nota.Prestador.IdentificacaoPrestador.CpfCnpj, "222");
  EXPECT_EQ(nota.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retMicroempresaMunicipal);
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);
}

// An item's keys under older names stand in when the item's own are missing; the item's own
// deduction comes from the deduction section of its number.
TEST_F(FormaIni, ItemFallbackKeysAndItsOwnDeduction) {
  TNFSe nota;
  Ler("[Itens001]\nDescricao=A\nidCnae=6201501\nValorServicos=90,5\nCodMunPrestacao=4205407\n"
      "ValorTotalRecebido=10\nValorOutrasRetencoes=1,5\n"
      "[Itens002]\nDescricao=B\nCodigoCnae=1\nidCnae=2\nValorTotal=7\nValorServicos=8\nCodigoMunicipio=3106200\n"
      "CodMunPrestacao=3550308\n"
      "[Deducoes002]\nCpfCnpj=12345678000195\nValorADeduzir=5,25\n"
      "[Itens003]\nDescricao=FIM\n",
      nota);
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 2);
  const auto& a = *nota.Servico.ItemServico[0];
  EXPECT_EQ(a.CodigoCnae, "6201501");
  EXPECT_EQ(a.idCnae, "6201501");
  EXPECT_DOUBLE_EQ(a.ValorTotal, 90.5);
  EXPECT_EQ(a.CodMunPrestacao, "4205407");
  EXPECT_EQ(a.CodigoMunicipio, 4205407);
  EXPECT_DOUBLE_EQ(a.ValorRecebido, 10);
  EXPECT_DOUBLE_EQ(a.OutrasRetencoes, 1.5);
  EXPECT_EQ(a.DadosDeducao.CpfCnpj, "");
  const auto& b = *nota.Servico.ItemServico[1];
  EXPECT_EQ(b.CodigoCnae, "1");
  EXPECT_EQ(b.idCnae, "1");
  EXPECT_DOUBLE_EQ(b.ValorTotal, 7);
  EXPECT_EQ(b.CodMunPrestacao, "3106200");
  EXPECT_EQ(b.CodigoMunicipio, 3106200);
  EXPECT_EQ(b.DadosDeducao.CpfCnpj, "12345678000195");
  EXPECT_DOUBLE_EQ(b.DadosDeducao.ValorADeduzir, 5.25);
}

// ---- Through the provider and the note writer ----------------------------------------------

TEST_F(FormaIni, ProviderWritesWithTheComponentsOptionsAndReadsBack) {
  TNFSe nota;
  Preencher(nota);
  EXPECT_EQ(provedor->GerarIni(nota), ComCRLF(kRpsPreenchido));
  componente.Configuracoes().Geral().Documentar = true;
  EXPECT_EQ(provedor->GerarIni(nota), ComCRLF(kRpsPreenchidoDocumentado));
  componente.Configuracoes().Geral().GerarTodasSecoes = true;
  EXPECT_NE(provedor->GerarIni(nota).find("[Intermediario]\r\n; Seção Opcional que contem dados do Intermediário.\r\nCNPJCPF="),
            std::string::npos);

  TNFSe lida;
  EXPECT_TRUE(provedor->LerIni(ComCRLF(kRpsPreenchido), lida));
  EXPECT_EQ(lida.Prestador.RazaoSocial, "Oficina Boa Vista Ltda");
  EXPECT_EQ(lida.Servico.ItemServico.Count(), 1);
}

TEST_F(FormaIni, TextThatIsNoIniAndMissingFileAreRefused) {
  TNFSe nota;
  EXPECT_THROW(Ler("sem secao nenhuma", nota), foundation::EOrvoException);
  EXPECT_THROW(Ler("/nao/existe/nota.ini", nota), foundation::EOrvoException);
}

TEST_F(FormaIni, NfseFormWritesItsOwnSections) {
  TNFSe nota;
  nota.tpXML = TtpXML::txmlNFSe;
  nota.Numero = "2024000001";
  nota.infNFSe.ID = "NFS4205407";
  nota.infNFSe.emit.RazaoSocial = "Oficina Boa Vista Ltda";
  nota.ValoresNfse.ValorIss = 3.01;
  nota.OrgaoGerador.Uf = "SC";
  const std::string texto = Gravar(nota);
  for (const char* trecho :
       {"[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\nNumero=2024000001\r\n", "\r\nId=NFS4205407\r\n",
        "\r\n\r\n[Emitente]\r\nCNPJCPF=\r\n", "\r\nRazaoSocial=Oficina Boa Vista Ltda\r\n",
        "\r\n\r\n[ValoresNFSe]\r\nBaseCalculo=0\r\nAliquota=0\r\nValorLiquidoNfse=0\r\nValorIss=3,01\r\n",
        "\r\n\r\n[IdentificacaoRps]\r\n", "[OrgaoGerador]\r\nCodigoMunicipio=\r\nUF=SC\r\n\r\n"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho;
  EXPECT_EQ(texto.find("[NFSeCancelamento]"), std::string::npos);
  EXPECT_LT(texto.find("[Itens001]"), texto.find("[OrgaoGerador]"));

  // Read as an RPS, the identifier goes to the note's own identifier and the number draws an
  // 8-digit code; the NFS-e form itself is not read by the base reader.
  TNFSe lida;
  Ler("[IdentificacaoNFSe]\nTipoXML=RPS\nNumero=2024000001\nId=NFS4205407\n[ValoresNFSe]\nValorIss=3,01\n", lida);
  EXPECT_EQ(lida.InfID.ID, "NFS4205407");
  EXPECT_EQ(lida.Numero, "2024000001");
  EXPECT_GT(lida.cNFSe, 0);
  EXPECT_LT(lida.cNFSe, 100000000);
  EXPECT_DOUBLE_EQ(lida.ValoresNfse.ValorIss, 3.01);
  TNFSe naoLida;
  EXPECT_TRUE(Ler(texto, naoLida));
  EXPECT_EQ(naoLida.Numero, "");
}

TEST_F(FormaIni, ServiceSectionIsReadAndSetsThePrintingOfThePlaceOfService) {
  TNFSe nota;
  Ler("[Servico]\nDiscriminacao=Linha 1;Linha 2\nxPais=Brasil\nMunicipioPrestacaoServico=Florianopolis\n", nota);
  EXPECT_EQ(nota.Servico.Discriminacao, "Linha 1\r\nLinha 2");
  EXPECT_EQ(nota.Servico.Endereco.xPais, "Brasil");
  EXPECT_EQ(nota.Servico.xPais, "Brasil");
  EXPECT_TRUE(nota.Servico.PrestadoEmViasPublicas);
  EXPECT_EQ(nota.Servico.TipoLancamento, StrParaTipoLancamentoOu("P"));
  EXPECT_TRUE(provedor->ConfigGeral().ImprimirLocalPrestServ);
  Ler("[Servico]\nMunicipioPrestacaoServico= \n", nota);
  EXPECT_FALSE(provedor->ConfigGeral().ImprimirLocalPrestServ);
}

// A district coded twice is put right; a district with letters the ANSI code page lacks is kept
// as it came instead of turning them into "?". Read from a UTF-8 file, which comes in unchanged.
TEST_F(FormaIni, ProvidersDistrictCodedTwiceIsRepairedWithoutLosingOtherLetters) {
  const struct {
    const char* lido;
    const char* esperado;
  } casos[] = {{"JoÃ£o Paulo", "João Paulo"}, {"Centro Histórico", "Centro Histórico"},
               {"Bairro Łódź", "Bairro Łódź"}, {"Vila São? JoÃ£o", "Vila São? JoÃ£o"}, {"Centro", "Centro"}};
  TempDir pasta;
  for (const auto& c : casos) {
    const std::string arquivo = (pasta / "nota.ini").string();
    std::ofstream(arquivo, std::ios::binary) << "[Prestador]\r\nBairro=" << c.lido << "\r\n";
    TNFSe nota;
    Ler(arquivo, nota);
    EXPECT_EQ(nota.Prestador.Endereco.Bairro, c.esperado) << c.lido;
  }
}

}  // namespace
}  // namespace orvo::nfse::teste

// ---- Deductions, values and taxes ----------------------------------------------------------

namespace orvo::nfse::teste {
namespace {

// A note with a deduction entry, a tax entry, two deduction documents (the first with its
// supplier), the municipal, federal and total tax groups.
void PreencherValores(TNFSe& n) {
  n.Servico.ItemServico.New()->Descricao = "Reforma";
  TDeducaoCollectionItem& d = *n.Servico.Deducao.New();
  d.CpfCnpjReferencia = "11222333000181";
  d.NumeroNFReferencia = "77";
  d.ValorTotalReferencia = 1000.5;
  d.PercentualDeduzir = 10;
  d.ValorDeduzir = 100.05;
  TImpostoCollectionItem& imp = *n.Servico.Imposto.New();
  imp.Codigo = 7;
  imp.Descricao = "Taxa de coleta";
  imp.Aliquota = 1.5;
  imp.Valor = 3.75;
  TDocDeducaoCollectionItem& doc = *n.Servico.Valores.DocDeducao.New();
  doc.chNFe = "42240311222333000181550010000000011000000010";
  doc.nDoc = "D-1";
  doc.tpDedRed = TtpDedRed::drMateriais;
  doc.xDescOutDed = "Cimento";
  doc.dtEmiDoc = rtl::EncodeDate(2024, 2, 20);
  doc.vDedutivelRedutivel = 300;
  doc.vDeducaoReducao = 250.4;
  doc.NFSeMun.cMunNFSeMun = "4205407";
  doc.NFNFS.serieNFS = "U";
  doc.fornec.Identificacao.CpfCnpj = "11222333000181";
  doc.fornec.Identificacao.Nif = "N-9";
  doc.fornec.RazaoSocial = "Materiais Ilha Ltda";
  doc.fornec.Endereco.Endereco = "Rod. SC-401";
  doc.fornec.Endereco.UF = "SC";
  doc.fornec.Contato.Email = "vendas@ilha.com.br";
  n.Servico.Valores.DocDeducao.New()->nDocFisc = "NF-2";
  TtribFed& f = n.Servico.Valores.tribFed;
  f.CST = TCST::cst01;
  f.vBCPisCofins = 900;
  f.pAliqPis = 0.65;
  f.pAliqCofins = 3;
  f.vPis = 5.85;
  f.vCofins = 27;
  f.tpRetPisCofins = TtpRetPisCofins::trpcRetido;
  f.vRetCP = 1.1;
  f.vRetIRRF = 2.2;
  f.vRetCSLL = 3.3;
  f.vBCPIRRF = 4.4;
  f.vBCCSLL = 5.5;
  f.vBCPCP = 6.6;
  TtotTrib& t = n.Servico.Valores.totTrib;
  t.vTotTribFed = 10.1;
  t.vTotTribEst = 0;
  t.vTotTribMun = 20.2;
  t.pTotTribFed = 1.01;
  t.pTotTribEst = 2.02;
  t.pTotTribMun = 3.03;
  n.Servico.Valores.tribMun.pAliq = 2;
}

TEST_F(FormaIni, DeductionAndTaxSectionsReadBackFieldByField) {
  TNFSe nota;
  PreencherValores(nota);
  const std::string texto = Gravar(nota);
  TNFSe lida;
  ASSERT_TRUE(Ler(texto, lida));
  ASSERT_EQ(lida.Servico.Deducao.Count(), 1);
  ASSERT_EQ(lida.Servico.Imposto.Count(), 1);
  ASSERT_EQ(lida.Servico.Valores.DocDeducao.Count(), 2);
  auto num = [](double v) { return std::to_string(v); };
  const auto& d = [](const TNFSe& n) -> const TDeducaoCollectionItem& { return *n.Servico.Deducao[0]; };
  const auto& doc = [](const TNFSe& n) -> const TDocDeducaoCollectionItem& { return *n.Servico.Valores.DocDeducao[0]; };
  const std::vector<std::pair<const char*, std::function<std::string(const TNFSe&)>>> campos = {
      {"Deducoes.TipoDeducao", [](const TNFSe& n) { return std::to_string(static_cast<int>(n.Servico.Deducao[0]->TipoDeducao)); }},
      {"Deducoes.CpfCnpjReferencia", [&](const TNFSe& n) { return d(n).CpfCnpjReferencia; }},
      {"Deducoes.NumeroNFReferencia", [&](const TNFSe& n) { return d(n).NumeroNFReferencia; }},
      {"Deducoes.ValorTotalReferencia", [&](const TNFSe& n) { return num(d(n).ValorTotalReferencia); }},
      {"Deducoes.PercentualDeduzir", [&](const TNFSe& n) { return num(d(n).PercentualDeduzir); }},
      {"Deducoes.ValorDeduzir", [&](const TNFSe& n) { return num(d(n).ValorDeduzir); }},
      {"Impostos", [&](const TNFSe& n) {
         const auto& i = *n.Servico.Imposto[0];
         return std::to_string(i.Codigo) + i.Descricao + num(i.Aliquota) + num(i.Valor);
       }},
      {"Documento.chaves", [&](const TNFSe& n) { return doc(n).chNFe + doc(n).chNFSe + doc(n).nDoc + doc(n).nDocFisc; }},
      {"Documento.tpDedRed", [&](const TNFSe& n) { return std::to_string(static_cast<int>(doc(n).tpDedRed)); }},
      {"Documento.xDescOutDed", [&](const TNFSe& n) { return doc(n).xDescOutDed; }},
      {"Documento.dtEmiDoc", [&](const TNFSe& n) { return num(doc(n).dtEmiDoc); }},
      {"Documento.valores", [&](const TNFSe& n) { return num(doc(n).vDedutivelRedutivel) + num(doc(n).vDeducaoReducao); }},
      {"Documento.NFSeMun", [&](const TNFSe& n) { return doc(n).NFSeMun.cMunNFSeMun + "|" + doc(n).NFSeMun.nNFSeMun; }},
      {"Documento.NFNFS", [&](const TNFSe& n) { return doc(n).NFNFS.serieNFS + "|" + doc(n).NFNFS.nNFS; }},
      {"Fornecedor", [&](const TNFSe& n) {
         const TInfoPessoa& f = doc(n).fornec;
         return f.Identificacao.CpfCnpj + "|" + f.Identificacao.Nif + "|" + f.RazaoSocial + "|" + f.Endereco.Endereco +
                "|" + f.Endereco.UF + "|" + f.Contato.Email;
       }},
      {"Documento2", [](const TNFSe& n) { return n.Servico.Valores.DocDeducao[1]->nDocFisc; }},
      {"tribFederal", [&](const TNFSe& n) {
         const TtribFed& f = n.Servico.Valores.tribFed;
         return std::to_string(static_cast<int>(f.CST)) + num(f.vBCPisCofins) + num(f.pAliqPis) + num(f.pAliqCofins) +
                num(f.vPis) + num(f.vCofins) + std::to_string(static_cast<int>(f.tpRetPisCofins)) + num(f.vRetCP) +
                num(f.vRetIRRF) + num(f.vRetCSLL) + num(f.vBCPIRRF) + num(f.vBCCSLL) + num(f.vBCPCP);
       }},
      {"totTrib", [&](const TNFSe& n) {
         const TtotTrib& t = n.Servico.Valores.totTrib;
         return num(t.vTotTribFed) + num(t.vTotTribEst) + num(t.vTotTribMun) + num(t.pTotTribFed) +
                num(t.pTotTribEst) + num(t.pTotTribMun);
       }},
  };
  for (const auto& [nome, campo] : campos) EXPECT_EQ(campo(lida), campo(nota)) << nome;
  // The federal group's rates and base are the note's too.
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.AliquotaPis, 0.65);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.AliquotaCofins, 3);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.BaseCalculoPisCofins, 900);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.BaseCalculo, 0);
  EXPECT_EQ(lida.Servico.Valores.CSTPis, TCSTPis::cstPis01);
}

TEST_F(FormaIni, DeductionAndTaxSectionsAreWrittenUnderTheirOwnNamesInOrder) {
  TNFSe nota;
  PreencherValores(nota);
  const std::string texto = Gravar(nota);
  const char* secoes[] = {
      "[Itens001]\r\nDescricao=Reforma\r\n",
      "[DocumentosDeducaoReducao0001]\r\nchNFSe=\r\nchNFe=42240311222333000181550010000000011000000010\r\nnDocFisc=\r\n"
      "nDoc=D-1\r\n",
      "xDescOutDed=Cimento\r\ndtEmiDoc=20/02/2024\r\nvDedutivelRedutivel=300\r\nvDeducaoReducao=250,4\r\n"
      "cMunNFSeMun=4205407\r\nnNFSeMun=\r\ncVerifNFSeMun=\r\nnNFS=\r\nmodNFS=\r\nserieNFS=U\r\n\r\n",
      "[Fornecedor0001]\r\nCNPJCPF=11222333000181\r\nInscricaoMunicipal=\r\nNIF=N-9\r\ncNaoNIF=0\r\nCAEPF=\r\n"
      "RazaoSocial=Materiais Ilha Ltda\r\nCEP=\r\nxMunicipio=\r\nUF=SC\r\nLogradouro=Rod. SC-401\r\nNumero=\r\n"
      "Complemento=\r\nBairro=\r\nTelefone=\r\nEmail=vendas@ilha.com.br\r\n\r\n",
      "[DocumentosDeducaoReducao0002]\r\n",
      "[tribMun]\r\ntribISSQN=1\r\ncPaisResult=0\r\nnBM=\r\nvRedBCBM=0\r\npRedBCBM=0\r\n",
      "pAliq=2\r\n",
      "[tribFederal]\r\nCST=01\r\nvBCPisCofins=900\r\npAliqPis=0,65\r\npAliqCofins=3\r\nvPis=5,85\r\nvCofins=27\r\n",
      "vRetCP=1,1\r\nvRetIRRF=2,2\r\nvRetCSLL=3,3\r\nvBCPIRRF=4,4\r\nvBCCSLL=5,5\r\nvBCPCP=6,6\r\n\r\n",
      "[totTrib]\r\nindTotTrib=1\r\npTotTribSN=0\r\nvTotTribFed=10,1\r\nvTotTribEst=0\r\nvTotTribMun=20,2\r\n"
      "pTotTribFed=1,01\r\npTotTribEst=2,02\r\npTotTribMun=3,03\r\n\r\n",
      "[Deducoes001]\r\nTipoDeducao=",
      "CNPJCPF=11222333000181\r\nNumeroNFReferencia=77\r\nValorTotalReferencia=1000,5\r\nPercentualDeduzir=10\r\n"
      "ValorDeduzir=100,05\r\nDeducaoPor=",
      "[Impostos001]\r\nCodigo=7\r\nDescricao=Taxa de coleta\r\nAliquota=1,5\r\nValor=3,75\r\n\r\n",
  };
  size_t depois = 0;
  for (const char* secao : secoes) {
    const size_t em = texto.find(secao, depois);
    ASSERT_NE(em, std::string::npos) << secao << "\n" << texto;
    depois = em;
  }
  // The second document has no supplier: no section of its own.
  EXPECT_EQ(texto.find("[Fornecedor0002]"), std::string::npos);
}

TEST_F(FormaIni, OptionalTaxGroupsAndSuppliersFollowTheirValues) {
  const struct {
    const char* caso;
    std::function<void(TNFSe&)> preencher;
    bool todas;
    bool tribMun, tribFederal, fornecedor;
  } casos[] = {
      {"nothing", [](TNFSe&) {}, false, false, false, false},
      {"everything asked", [](TNFSe& n) { n.Servico.Valores.DocDeducao.New(); }, true, true, true, true},
      {"rate reduction", [](TNFSe& n) { n.Servico.Valores.tribMun.pRedBCBM = 0.5; }, false, true, false, false},
      {"reduction amount", [](TNFSe& n) { n.Servico.Valores.tribMun.vRedBCBM = 1; }, false, true, false, false},
      {"country of result", [](TNFSe& n) { n.Servico.Valores.tribMun.cPaisResult = 1058; }, false, true, false, false},
      {"COFINS rate", [](TNFSe& n) { n.Servico.Valores.tribFed.pAliqCofins = 3; }, false, false, true, false},
      {"IRRF withheld", [](TNFSe& n) { n.Servico.Valores.tribFed.vRetIRRF = 1; }, false, false, true, false},
      {"social security withheld", [](TNFSe& n) { n.Servico.Valores.tribFed.vRetCP = 1; }, false, false, true, false},
      {"PIS amount only", [](TNFSe& n) { n.Servico.Valores.tribFed.vPis = 1; }, false, false, false, false},
      {"document without supplier", [](TNFSe& n) { n.Servico.Valores.DocDeducao.New(); }, false, false, false, false},
  };
  for (const auto& c : casos) {
    TNFSe nota;
    c.preencher(nota);
    const std::string texto = Gravar(nota, false, c.todas);
    EXPECT_EQ(texto.find("[tribMun]") != std::string::npos, c.tribMun) << c.caso;
    EXPECT_EQ(texto.find("[tribFederal]") != std::string::npos, c.tribFederal) << c.caso;
    EXPECT_EQ(texto.find("[Fornecedor0001]") != std::string::npos, c.fornecedor) << c.caso;
    // The total taxes are always written.
    EXPECT_NE(texto.find("[totTrib]\r\nindTotTrib=1\r\npTotTribSN=0\r\nvTotTribFed=0\r\n"), std::string::npos) << c.caso;
  }
}

TEST_F(FormaIni, TheNotesValuesAreReadWithTheFederalGroupAfterThem) {
  TNFSe nota;
  Ler("[Valores]\nValorServicos=250\nDescontoCondicionado=20\nDescontoIncondicionado=30\nAliquotaPis=2\n"
      "AliquotaCofins=7,6\nBaseCalculo=180\nBaseCalculoPISCOFINS=170\nISSRetido=1\nJustificativaDeducao=Obra\n"
      "[tribFederal]\npAliqPis=1,65\nCST=02\n"
      "[totTrib]\nindTotTrib=0\npTotTribSN=4,5\nvTotTribMun=1,5\n",
      nota);
  const TValores& v = nota.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 200);
  EXPECT_DOUBLE_EQ(v.AliquotaPis, 1.65);
  // A federal group without a COFINS rate takes the note's away, as it gives the rates.
  EXPECT_DOUBLE_EQ(v.AliquotaCofins, 0);
  // The group carries no base: neither base is touched.
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 180);
  EXPECT_DOUBLE_EQ(v.BaseCalculoPisCofins, 170);
  EXPECT_EQ(v.CSTPis, TCSTPis::cstPis02);
  EXPECT_EQ(v.tribFed.CST, TCST::cst02);
  EXPECT_EQ(v.JustificativaDeducao, "Obra");
  EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stRetencao);
  // The indicator and the Simples Nacional percent of the total taxes are not read back.
  EXPECT_EQ(v.totTrib.indTotTrib, TindTotTrib::indSim);
  EXPECT_DOUBLE_EQ(v.totTrib.pTotTribSN, 0);
  EXPECT_DOUBLE_EQ(v.totTrib.vTotTribMun, 1.5);

  const struct {
    const char* valores;
    double total;
  } totais[] = {
      {"ValorServicos=100\nDescontoCondicionado=10\nDescontoIncondicionado=5\n", 85},
      {"ValorServicos=100\nDescontoCondicionado=10\nValorTotalNotaFiscal=0\n", 90},
      {"ValorServicos=100\nDescontoCondicionado=10\nValorTotalNotaFiscal=95,5\n", 95.5},
  };
  for (const auto& t : totais) {
    TNFSe n;
    Ler(std::string("[Valores]\n") + t.valores, n);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorTotalNotaFiscal, t.total) << t.valores;
  }
  // No "Valores" section: nothing computed.
  TNFSe vazia;
  Ler("[IdentificacaoRps]\nNumero=1\n", vazia);
  EXPECT_DOUBLE_EQ(vazia.Servico.Valores.ValorTotalNotaFiscal, 0);
}

TEST_F(FormaIni, DeductionAndTaxEntriesEndAtTheirSentinels) {
  TNFSe nota;
  Ler("[Deducoes001]\nValorDeduzir=1\nCpfCnpjReferencia=1\nCNPJCPF=2\n[Deducoes002]\nValorDeduzir=2\nCNPJCPF=3\n"
      "[Deducoes003]\nValorDeduzir=\n[Deducoes004]\nValorDeduzir=4\n"
      "[Impostos001]\nValor=1\n[Impostos002]\nDescricao=x\n[Impostos003]\nValor=3\n",
      nota);
  ASSERT_EQ(nota.Servico.Deducao.Count(), 2);
  // The reader's own key wins over the writer's.
  EXPECT_EQ(nota.Servico.Deducao[0]->CpfCnpjReferencia, "1");
  EXPECT_EQ(nota.Servico.Deducao[1]->CpfCnpjReferencia, "3");
  EXPECT_EQ(nota.Servico.Imposto.Count(), 1);
}

}  // namespace
}  // namespace orvo::nfse::teste

// ---- Tax reform (IBS/CBS) ------------------------------------------------------------------

namespace orvo::nfse::teste {
namespace {

// Every value of the DPS and NFS-e sides of the group.
void PreencherIBSCBS(TNFSe& n) {
  TIBSCBSDPS& g = n.IBSCBS;
  g.finNFSe = TfinNFSe::fnfsDebito;
  g.indFinal = TindFinal::ifSim;
  g.cIndOp = "020101";
  g.tpOper = TtpOperGovNFSe::togFornecimento;
  g.tpEnteGov = dfe::TtpEnteGov::tcgMunicipios;
  g.indDest = TindDest::idTomadorAdquirenteIguais;
  g.OperExterior = dfe::TIndicador::tiSim;
  g.OperUF = "SC";
  g.OperxCidade = "Florianopolis";
  g.ConsumoPessoal = dfe::TIndicador::tiSim;
  g.IndOpeOne = dfe::TIndicador::tiNao;
  g.IdLocalIncidencia = TIdLocalIncidencia::liLocalImovel;
  for (const char* ref : {"42000000000000000000000000000000000000000000000001", "42000000000000000000000000000000000000000000000002"})
    g.gRefNFSe.New()->refNFSe = ref;
  g.dest.CNPJCPF = "98765432100";
  g.dest.xNome = "Joao Destino";
  g.dest.ender.xLgr = "Rua A";
  g.dest.ender.endNac.CEP = "88000000";
  g.dest.ender.endNac.cMun = 4205407;
  g.dest.ender.endExt.cPais = 1058;
  g.dest.IM = "IM-1";
  g.dest.IE = "IE-2";
  g.dest.email = "j@d.com";
  g.imovel.inscImobFisc = "IMOB-9";
  g.imovel.cCIB = "CIB-1";
  g.imovel.ender.CEP = "88000001";
  g.imovel.ender.endExt.xEstProvReg = "Provincia";
  TdocumentosCollectionItem& d = *g.valores.gReeRepRes.documentos.New();
  d.dFeNacional.tipoChaveDFe = TtipoChaveDFe::tcNFe;
  d.dFeNacional.ChaveDFe = "42240311222333000181550010000000011000000010";
  d.docFiscalOutro.cMunDocFiscal = 4205407;
  d.docOutro.nDoc = "R-1";
  d.fornec.CNPJCPF = "11222333000181";
  d.fornec.xNome = "Fornecedor Um";
  d.dtEmiDoc = rtl::EncodeDate(2024, 2, 10);
  d.dtCompDoc = rtl::EncodeDate(2024, 2, 1);
  d.tpReeRepRes = TtpReeRepRes::trrr99;
  d.xTpReeRepRes = "Outros";
  d.vlrReeRepRes = 12.34;
  TgIBSCBS& t = g.valores.trib.gIBSCBS;
  t.CST = dfe::TCSTIBSCBS::cst200;
  t.cClassTrib = "200001";
  t.cCredPres = dfe::TcCredPres::cp01;
  t.gTribRegular.CSTReg = dfe::TCSTIBSCBS::cst000;
  t.gTribRegular.cClassTribReg = "000001";
  t.gDif = {1.5, 2.5, 3.5};
  TIBSCBSNfse& s = n.infNFSe.IBSCBS;
  s.cLocalidadeIncid = 4205407;
  s.xLocalidadeIncid = "Florianopolis";
  s.pRedutor = 40;
  s.valores = {100, 5, {0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}};
  s.totCIBS.vTotNF = 200.5;
  s.totCIBS.gTribRegular = {1, 2, 3, 4, 5, 6};
  s.totCIBS.gTribCompraGov = {7, 8, 9, 10, 11, 12};
  s.totCIBS.gIBS = {13, {14, 15}, {16, 17}, {18, 19}};
  s.totCIBS.gCBS = {{20, 21}, 22, 23};
}

std::string TextoIBSCBS(const TNFSe& n) {
  auto num = [](double v) { return std::to_string(v); };
  auto e = [](auto v) { return std::to_string(static_cast<int>(v)); };
  const TIBSCBSDPS& g = n.IBSCBS;
  std::string t = e(g.finNFSe) + e(g.indFinal) + g.cIndOp + e(g.tpOper) + e(g.tpEnteGov) + e(g.indDest) +
                  e(g.OperExterior) + g.OperUF + g.OperxCidade + e(g.ConsumoPessoal) + e(g.IndOpeOne) +
                  e(g.IdLocalIncidencia) + "|";
  for (int i = 0; i < g.gRefNFSe.Count(); ++i) t += g.gRefNFSe[i]->refNFSe + ",";
  const TDadosdaPessoa& d = g.dest;
  t += "|" + d.CNPJCPF + d.xNome + d.ender.xLgr + d.ender.endNac.CEP + std::to_string(d.ender.endNac.cMun) +
       std::to_string(d.ender.endExt.cPais) + d.IM + "/" + d.IE + d.email;
  t += "|" + g.imovel.inscImobFisc + g.imovel.cCIB + g.imovel.ender.CEP + g.imovel.ender.endExt.xEstProvReg + "|";
  for (int i = 0; i < g.valores.gReeRepRes.documentos.Count(); ++i) {
    const auto& doc = *g.valores.gReeRepRes.documentos[i];
    t += e(doc.dFeNacional.tipoChaveDFe) + doc.dFeNacional.ChaveDFe + std::to_string(doc.docFiscalOutro.cMunDocFiscal) +
         doc.docOutro.nDoc + doc.fornec.CNPJCPF + doc.fornec.xNome + num(doc.dtEmiDoc) + num(doc.dtCompDoc) +
         e(doc.tpReeRepRes) + doc.xTpReeRepRes + num(doc.vlrReeRepRes) + ";";
  }
  const TgIBSCBS& b = g.valores.trib.gIBSCBS;
  t += "|" + e(b.CST) + b.cClassTrib + e(b.cCredPres) + e(b.gTribRegular.CSTReg) + b.gTribRegular.cClassTribReg +
       num(b.gDif.pDifUF) + num(b.gDif.pDifMun) + num(b.gDif.pDifCBS);
  const TIBSCBSNfse& s = n.infNFSe.IBSCBS;
  const TvaloresIBSCBS& v = s.valores;
  const TtotCIBS& c = s.totCIBS;
  t += "|" + std::to_string(s.cLocalidadeIncid) + s.xLocalidadeIncid + num(s.pRedutor);
  for (double x : {v.vBC, v.vCalcReeRepRes, v.uf.pIBSUF, v.uf.pRedAliqUF, v.uf.pAliqEfetUF, v.mun.pIBSMun,
                   v.mun.pRedAliqMun, v.mun.pAliqEfetMun, v.fed.pCBS, v.fed.pRedAliqCBS, v.fed.pAliqEfetCBS, c.vTotNF,
                   c.gTribRegular.pAliqEfeRegIBSUF, c.gTribRegular.vTribRegIBSUF, c.gTribRegular.pAliqEfeRegIBSMun,
                   c.gTribRegular.vTribRegIBSMun, c.gTribRegular.pAliqEfeRegCBS, c.gTribRegular.vTribRegCBS,
                   c.gTribCompraGov.pIBSUF, c.gTribCompraGov.vIBSUF, c.gTribCompraGov.pIBSMun, c.gTribCompraGov.vIBSMun,
                   c.gTribCompraGov.pCBS, c.gTribCompraGov.vCBS, c.gIBS.vIBSTot, c.gIBS.gIBSCredPres.pCredPresIBS,
                   c.gIBS.gIBSCredPres.vCredPresIBS, c.gIBS.gIBSUFTot.vDifUF, c.gIBS.gIBSUFTot.vIBSUF,
                   c.gIBS.gIBSMunTot.vDifMun, c.gIBS.gIBSMunTot.vIBSMun, c.gCBS.vDifCBS, c.gCBS.vCBS,
                   c.gCBS.gCBSCredPres.pCredPresCBS, c.gCBS.gCBSCredPres.vCredPresCBS})
    t += num(x) + ",";
  return t;
}

TEST_F(FormaIni, AFullTaxReformGroupReadsBackEqual) {
  TNFSe nota;
  PreencherIBSCBS(nota);
  const std::string texto = Gravar(nota);
  const char* trechos[] = {
      "[IBSCBSDPS]\r\nfinNFSe=2\r\nindFinal=1\r\ncIndOp=020101\r\ntpOper=1\r\ntpEnteGov=4\r\nindDest=1\r\n"
      "OperExterior=1\r\nOperUF=SC\r\nOperxCidade=Florianopolis\r\nConsumoPessoal=1\r\nIndOpeOne=0\r\n"
      "IdLocalIncidencia=5\r\n\r\n",
      "[gRefNFSe01]\r\nrefNFSe=42000000000000000000000000000000000000000000000001\r\n\r\n[gRefNFSe02]\r\n",
      "[Destinatario]\r\nCNPJCPF=98765432100\r\n",
      "InscricaoMunicipal=IM-1\r\nInscricaoEstadual=IE-2\r\n",
      "[Imovel]\r\ninscImobFisc=IMOB-9\r\ncCIB=CIB-1\r\nCEP=88000001\r\n",
      "[Documentos0001]\r\ntipoChaveDFe=2\r\nchaveDFe=42240311222333000181550010000000011000000010\r\ncMunDocFiscal=4205407\r\n",
      "dtEmiDoc=10/02/2024\r\ndtCompDoc=01/02/2024\r\ntpReeRepRes=99\r\nxTpReeRepRes=Outros\r\nvlrReeRepRes=12,34\r\n\r\n",
      "[gIBSCBS]\r\nCST=200\r\ncClassTrib=200001\r\ncCredPres=01\r\n\r\n[gTribRegular]\r\nCSTReg=000\r\n"
      "cClassTribReg=000001\r\n\r\n[gDif]\r\npDifUF=1,5\r\npDifMun=2,5\r\npDifCBS=3,5\r\n\r\n",
      "[IBSCBSNFSE]\r\ncLocalidadeIncid=4205407\r\nxLocalidadeIncid=Florianopolis\r\npRedutor=40\r\n\r\n"
      "[IBSCBSValoresNFSE]\r\nvBC=100\r\nvCalcReeRepRes=5\r\npIBSUF=0,1\r\n",
      "[TotCIBS]\r\nvTotNF=200,5\r\n\r\n[gTribRegularNFSe]\r\npAliqEfeRegIBSUF=1\r\n",
      "[gTribCompraGov]\r\npIBSUF=7\r\n",
      "[TotgIBS]\r\nvIBSTot=13\r\npCredPresIBS=14\r\nvCredPresIBS=15\r\nvDifUF=16\r\nvIBSUF=17\r\nvDifMun=18\r\n"
      "vIBSMun=19\r\n\r\n[TotgCBS]\r\nvDifCBS=22\r\nvCBS=23\r\npCredPresCBS=20\r\nvCredPresCBS=21\r\n\r\n",
  };
  size_t depois = 0;
  for (const char* trecho : trechos) {
    const size_t em = texto.find(trecho, depois);
    ASSERT_NE(em, std::string::npos) << trecho << "\n" << texto;
    depois = em;
  }
  TNFSe lida;
  ASSERT_TRUE(Ler(texto, lida));
  EXPECT_EQ(TextoIBSCBS(lida), TextoIBSCBS(nota));
  EXPECT_EQ(lida.IBSCBS.dest.IM, "IM-1");
  EXPECT_EQ(lida.IBSCBS.dest.IE, "IE-2");
}

TEST_F(FormaIni, TheTaxReformGroupIsWrittenWhenItHoldsAnything) {
  const struct {
    const char* caso;
    std::function<void(TNFSe&)> preencher;
    bool escrito;
  } casos[] = {
      {"empty", [](TNFSe&) {}, false},
      {"references only", [](TNFSe& n) { n.IBSCBS.gRefNFSe.New()->refNFSe = "1"; }, false},
      {"recipient's tax number only", [](TNFSe& n) { n.IBSCBS.dest.CNPJCPF = "1"; }, false},
      {"recipient's name", [](TNFSe& n) { n.IBSCBS.dest.xNome = "A"; }, true},
      {"property's CIB", [](TNFSe& n) { n.IBSCBS.imovel.cCIB = "1"; }, true},
      {"property's postal code", [](TNFSe& n) { n.IBSCBS.imovel.ender.CEP = "1"; }, true},
      {"foreign postal code", [](TNFSe& n) { n.IBSCBS.imovel.ender.endExt.cEndPost = "1"; }, true},
      {"tax situation", [](TNFSe& n) { n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::TCSTIBSCBS::cst000; }, true},
  };
  const char* secoes[] = {"[IBSCBSDPS]", "[gIBSCBS]", "[gTribRegular]", "[gDif]", "[IBSCBSNFSE]",
                          "[IBSCBSValoresNFSE]", "[TotCIBS]", "[gTribRegularNFSe]", "[gTribCompraGov]", "[TotgIBS]",
                          "[TotgCBS]"};
  for (const auto& c : casos)
    for (bool todas : {false, true}) {
      TNFSe nota;
      c.preencher(nota);
      const std::string texto = Gravar(nota, false, todas);
      for (const char* secao : secoes)
        EXPECT_EQ(texto.find(secao) != std::string::npos, c.escrito) << c.caso << " " << secao << " " << todas;
    }
  // Only the tax situation: every section, with zeros; no recipient nor property.
  TNFSe nota;
  nota.IBSCBS.valores.trib.gIBSCBS.CST = dfe::TCSTIBSCBS::cst000;
  const std::string texto = Gravar(nota);
  EXPECT_NE(texto.find("[TotgCBS]\r\nvDifCBS=0\r\nvCBS=0\r\npCredPresCBS=0\r\nvCredPresCBS=0\r\n"), std::string::npos);
  EXPECT_NE(texto.find("[IBSCBSDPS]\r\nfinNFSe=0\r\nindFinal=1\r\n"), std::string::npos);
  EXPECT_EQ(texto.find("[Destinatario]"), std::string::npos);
  EXPECT_EQ(texto.find("[Imovel]"), std::string::npos);
  // Documented, the lists open with their index comments and the optional sections left out keep
  // their headers with what they hold.
  EXPECT_NE(Gravar(nota, true).find("[IBSCBSDPS]\r\nfinNFSe=0\r\n"), std::string::npos);
  EXPECT_NE(Gravar(nota, true).find(
                "[gRefNFSe01]\r\n; O Indice varia de 01 até 99, deve ser informado com 2 digito(s).\r\n"
                "[Destinatario]\r\n; Seção Opcional que contem dados do Destinatário.\r\n"
                "[Imovel]\r\n; Seção Opcional que contem dados do Imovel.\r\n"
                "[Documentos0001]\r\n; O Indice varia de 0001 até 1000, deve ser informado com 4 digito(s).\r\n"
                "[gIBSCBS]\r\nCST=000\r\n"),
            std::string::npos)
      << Gravar(nota, true);
}

TEST_F(FormaIni, TheTaxReformCodesAreReadStrictly) {
  const struct {
    const char* texto;
    const char* mensagem;  // nullptr: read without fault
  } casos[] = {
      {"[IBSCBSDPS]\ncIndOp=1\nindDest=0\n", "Valor string inválido para TfinNFSe: "},
      {"[IBSCBSDPS]\nfinNFSe=0\ncIndOp=1\nOperUF=SC\n", "Valor string inválido para TindDest: "},
      {"[IBSCBSDPS]\nfinNFSe=7\nindDest=0\n", "Valor string inválido para TfinNFSe: 7"},
      {"[IBSCBSDPS]\nfinNFSe=0\nindDest=0\ntpOper=X\n", "Valor string inválido para TtpOperGovNFSe: X"},
      {"[IBSCBSDPS]\nfinNFSe=0\nindDest=0\nOperExterior=2\n", "Valor string inválido para TIndicador: 2"},
      {"[IBSCBSDPS]\nfinNFSe=0\nindDest=0\n[Documentos0001]\nxNome=A\n", "Valor string inválido para TtipoChaveDFe: "},
      {"[IBSCBSDPS]\nfinNFSe=0\nindDest=0\n[Documentos0001]\nnDoc=1\ntipoChaveDFe=1\n",
       "Valor string inválido para TtpReeRepRes: "},
      {"[IBSCBSDPS]\nfinNFSe=0\nindDest=0\n[gIBSCBS]\nCST=123\n", "Valor string inválido para TCSTIBSCBS: 123"},
      {"[IBSCBSDPS]\nfinNFSe=0\nindDest=0\n[gIBSCBS]\ncClassTrib=1\n[gTribRegular]\nCSTReg=1\n",
       "Valor string inválido para TCSTIBSCBS: 1"},
      // Without its group the regular taxation is not read at all.
      {"[IBSCBSDPS]\nfinNFSe=0\nindDest=0\n[gTribRegular]\nCSTReg=1\n", nullptr},
      // Without the DPS section nothing of the group is read.
      {"[gIBSCBS]\nCST=123\n[Documentos0001]\nxNome=A\n", nullptr},
  };
  for (const auto& c : casos) {
    TNFSe nota;
    if (c.mensagem == nullptr) {
      EXPECT_NO_THROW(Ler(c.texto, nota)) << c.texto;
      continue;
    }
    try {
      Ler(c.texto, nota);
      ADD_FAILURE() << "no fault: " << c.texto;
    } catch (const foundation::EOrvoConversaoEnumeradoException& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem) << c.texto;
    }
  }
  // Nothing after a missing purpose is read; what comes before a missing recipient indicator is.
  TNFSe semFin;
  EXPECT_ANY_THROW(Ler("[IBSCBSDPS]\ncIndOp=9\nindDest=0\n", semFin));
  EXPECT_EQ(semFin.IBSCBS.cIndOp, "");
  TNFSe semDest;
  EXPECT_ANY_THROW(Ler("[IBSCBSDPS]\nfinNFSe=1\ncIndOp=9\nOperUF=SC\n", semDest));
  EXPECT_EQ(semDest.IBSCBS.cIndOp, "9");
  EXPECT_EQ(semDest.IBSCBS.OperUF, "");
  // A missing or blank final-consumer indicator is code "0".
  for (const char* indFinal : {"", "indFinal=\n", "indFinal=  \n"}) {
    TNFSe n;
    n.IBSCBS.indFinal = TindFinal::ifSim;
    Ler(std::string("[IBSCBSDPS]\nfinNFSe=0\nindDest=0\n") + indFinal, n);
    EXPECT_EQ(n.IBSCBS.indFinal, TindFinal::ifNao) << indFinal;
  }
  TNFSe semGrupo;
  Ler("[IBSCBSDPS]\nfinNFSe=0\nindDest=0\n[gTribRegular]\ncClassTribReg=9\n", semGrupo);
  EXPECT_EQ(semGrupo.IBSCBS.valores.trib.gIBSCBS.gTribRegular.cClassTribReg, "");
}

TEST_F(FormaIni, TheBaseWritersShortSectionsAreAlwaysWritten) {
  TNFSeWClass base(*provedor);
  TNFSe nota;
  for (const char* ref : {"A", "B", "C"}) nota.IBSCBS.gRefNFSe.New()->refNFSe = ref;
  rtl::TMemIniFile ini;
  base.GravarSecaoIBSCBSDPS(ini, nota.IBSCBS);
  for (const char* secao : {"gRefNFSe01", "gRefNFSe02", "gRefNFSe03"}) EXPECT_TRUE(ini.SectionExists(secao)) << secao;
  EXPECT_FALSE(ini.SectionExists("gRefNFSe04"));
  EXPECT_EQ(ini.ReadString("gRefNFSe03", "refNFSe", "?"), "C");
  // No recipient and no property: both sections, empty texts and zero integers.
  EXPECT_EQ(ini.ReadString("Destinatario", "CNPJCPF", "?"), "");
  EXPECT_EQ(ini.ReadString("Destinatario", "CodigoMunicipio", "?"), "0");
  EXPECT_EQ(ini.ReadString("Destinatario", "CodigoPais", "?"), "0");
  EXPECT_EQ(ini.ReadString("Imovel", "cCIB", "?"), "");
  EXPECT_EQ(ini.ReadString("IBSCBSDPS", "indDest", "?"), "0");
  // The short sections keep only their keys.
  EXPECT_EQ(ini.ReadString("IBSCBSDPS", "OperUF", "?"), "?");
  for (const char* secao : {"gIBSCBS", "gTribRegular", "gDif"}) EXPECT_TRUE(ini.SectionExists(secao)) << secao;

  // The recipient's registrations go under their own keys and read back through the form.
  TNFSe comRegistros;
  comRegistros.IBSCBS.dest.IM = "IM-7";
  comRegistros.IBSCBS.dest.IE = "IE-8";
  rtl::TMemIniFile ini2;
  base.GravarSecaoIBSCBSDPS(ini2, comRegistros.IBSCBS);
  rtl::TStringList linhas;
  ini2.GetStrings(linhas);
  TNFSe lida;
  Ler(linhas.Text(), lida);
  EXPECT_EQ(lida.IBSCBS.dest.IM, "IM-7");
  EXPECT_EQ(lida.IBSCBS.dest.IE, "IE-8");
}

}  // namespace
}  // namespace orvo::nfse::teste
