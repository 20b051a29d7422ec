// nfse/ini/nfse_ini_test.cpp — the NFS-e INI form: the written text byte for byte, reading it
// back, the reader's rules for sections, keys, values and lists.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "foundation/base.h"
#include "nfse/ini/nfse_ini_test_textos.h"
#include "nfse/ini/nfse_ini_writer.h"
#include "nfse/orvo_nfsex.h"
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

TEST_F(FormaIni, StrictCodeStopsTheReadingAndLenientCodeGivesTheFirstValue) {
  TNFSe nota;
  try {
    Ler("[IdentificacaoNFSe]\nTipoEmissao=X\n[IdentificacaoRps]\nNumero=9\nNaturezaOperacao=XYZ\n"
        "[Prestador]\nRazaoSocial=Nao lida\n",
        nota);
    FAIL() << "sem exceção";
  } catch (const foundation::EOrvoException& e) {
    EXPECT_STREQ(e.what(), "Valor string inválido para TnfseNaturezaOperacao: XYZ");
  }
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "9");
  EXPECT_EQ(nota.TipoEmissao, TTipoEmissao::teNormalNFSe);
  EXPECT_EQ(nota.Prestador.RazaoSocial, "");
}

TEST_F(FormaIni, ValuesAreReadByTheirKind) {
  TNFSe nota;
  Ler("[ComercioExterior]\nvServMoeda=12,5\n", nota);
  EXPECT_DOUBLE_EQ(nota.Servico.comExt.vServMoeda, 12.5);
  Ler("[ComercioExterior]\nvServMoeda=12.5\n", nota);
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
      "[Itens002]\nDescricao=B\nCodigoCnae=1\nidCnae=2\nValorTotal=7\nValorServicos=8\nCodigoMunicipio=X\n"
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
  EXPECT_EQ(b.CodMunPrestacao, "X");
  EXPECT_EQ(b.CodigoMunicipio, 0);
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
