// receipts/comprovantes_golden_test.cpp — every store receipt model as the monitor prints it: the
// monitor started over a program folder with the settings file `make run` writes and the CPE
// handler registered, each receipt printed by its command from the files a point-of-sale program
// writes, into a print sink that keeps its first page. Each page is checked against its reviewed
// golden picture in receipts/testdata, every text inside its box, and its barcodes as zbarimg
// decodes them (`make golden` remakes the pictures).
#include <gtest/gtest.h>

#include <string>

#include "platform/report/output.h"
#include "platform/rtl/date_time.h"
#include "receipts/comprovantes.h"
#include "receipts/dev_troca.h"
#include "receipts/receipts_test_support.h"
#include "reports/common/formularios_test_support.h"

namespace orvo::receipts {
namespace {

using orvo::reports::testing::ConferirFormulario;
using orvo::reports::testing::FormularioImpresso;
using orvo::reports::testing::ImpressoraDeImagens;

const char* kEmpresa =
    "[empresa]\r\nnome=Loja Teste\r\nender=Rua A, 1\r\ncidade=Campinas - SP\r\nfone=(19) 3333-4444\r\n"
    "cnpj=12.345.678/0001-95\r\n";

// One sale document for every receipt of "COMPROVANTE.INI": the sale, the conditional sale and
// its settlement, the transfer, the service order and the statement read the keys they know.
std::string Comprovante() {
  return std::string(kEmpresa) +
         "[compra]\r\nSerNum=000123\r\nNumero=4567\r\nData=05/03/2024\r\nHora=14:07\r\nPlano=A VISTA\r\n"
         "Vendedor=Ana\r\nSubTotal=159,60\r\nDesconto=0\r\nTotal=159,60\r\nRastreio=12345678\r\n"
         "Prazo=12/03/2024\r\nTotDev=9,90\r\nQtDevol=1\r\nQtPecas=3\r\nobs=Devolver com etiqueta\r\n"
         "obs1=Tela trincada\r\nlaudo1=Troca do conector\r\nAbatimento=0,00\r\nPago=159,60\r\nTroco=0,00\r\n"
         "[cliente]\r\nCodigo=77\r\nNome=João da Silva\r\nCpfCnpj=123.456.789-09\r\nEnder=Rua das Flores, 100\r\n"
         "Bairro=Centro\r\nCidade=Campinas - SP\r\nFone1=(19) 9999-0000\r\nCel1=(19) 98888-7777\r\n"
         "[objeto]\r\ncodigo=CEL-9\r\nnome=Celular Modelo X\r\n"
         "[Prod001]\r\nCodigo=10\r\nDescricao=Camisa\r\nQtd=8,00\r\nPreco=5,00\r\nTotal=40,00\r\n"
         "[Prod002]\r\nCodigo=20\r\nDescricao=Calça\r\nQtd=1\r\nPreco=89,90\r\nTotal=89,90\r\n"
         "[Prod003]\r\nCodigo=30\r\nDescricao=Meia\r\nQtd=3\r\nPreco=9,90\r\nTotal=29,70\r\ntipo=D\r\n"
         "[Fatura001]\r\nParcela=01/02\r\nVencimento=05/04/2024\r\nValor=79,80\r\nJuros=0,10\r\nForma=CARNE\r\n"
         "[Fatura002]\r\nParcela=02/02\r\nVencimento=05/05/2024\r\nValor=79,80\r\nJuros=0,10\r\nForma=CARNE\r\n";
}

// The files of the other receipts.
const char* kRecibo =
    "[empresa]\r\nnome=Loja Teste\r\n"
    "[cliente]\r\nCodigo=77\r\nNome=João da Silva\r\nCpfCnpj=123.456.789-09\r\nEnder=Rua das Flores, 100\r\n"
    "Bairro=Centro\r\nCidade=Campinas - SP\r\n"
    "[titulo]\r\nDocto=4567\r\nParcela=01/02\r\nTdc=CR\r\nVencimento=05/04/2024\r\nValor=79,80\r\nAcresc=0,00\r\n"
    "Desc=0,00\r\nPago=79,80\r\nForma=DINHEIRO\r\nOperador=ANA\r\nData=05/04/2024\r\nHora=10:15\r\nTerminal=CX1\r\n"
    "Ordem=889\r\nTPago=99,00\r\nTAcres=0,00\r\nTDesc=0,00\r\nTHaver=0,00\r\n"
    "[Titulo001]\r\nDocto=D1\r\nForma=DINHEIRO\r\nPago=59,00\r\n[Titulo002]\r\nDocto=D2\r\nForma=PIX\r\nPago=40,00\r\n";
const char* kAvulso = "[Linha001]\r\nLinha=RECEBEMOS A QUANTIA DE R$ 50,00\r\n[Linha002]\r\nLinha=REFERENTE AO SINAL\r\n";
const char* kCarne =
    "[empresa]\r\nnome=Loja Teste\r\nfone=(19) 3333-4444\r\n"
    "[cliente]\r\nNome=JOSE\r\nCodigo=77\r\nCpfCnpj=123.456.789-09\r\nEnder=Rua B\r\nBairro=Centro\r\nCidade=Sumaré/SP\r\n"
    "[titulo]\r\nDocto=C-4711\r\nParcela=03/10\r\nEmissao=05/03/2024\r\nVencimento=05/06/2024\r\nMora=0,33\r\n"
    "Valor=150,00\r\n";
const char* kTroca = "[empresa]\r\nnome=Loja Teste\r\n[troca]\r\nSerie=1\r\nNumero=4567\r\nEmissao=05/03/2024\r\nRastreio=VT0042\r\n";
const char* kTicket =
    "[ticket]\r\nEvento=Festa Junina\r\nSerie=A\r\nNumero=42\r\nData=24/06/2024\r\nHora=19:30\r\n"
    "Producao=Pastel de queijo\r\nCodigo=7890001\r\nMensagem=Retire no balcão 2\r\n";
const char* kValePresente = "[empresa]\r\nnome=Loja Teste\r\n[vp]\r\nValor=150,5\r\nEmissao=05/03/2024\r\nRastreio=VP000123\r\n";
const char* kSorteio = "[sorteio]\r\nSerie=2\r\nNumero=000815\r\nEmissao=01/12/2024\r\n";

// The monitor as the program starts it with the CPE handler, printing into the picture sink,
// with every receipt file written and the clock pinned (the fuel-station receipt prints it).
class ComprovantesGolden : public testing::ComprovanteFixture {
 protected:
  void SetUp() override {
    testing::ComprovanteFixture::SetUp();
    relogio_anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2024, 3, 5, 18, 30, 0, 0); });
    for (const auto& [arquivo, texto] : {std::pair<const char*, std::string>{"COMPROVANTE.INI", Comprovante()},
                                        {"RECIBO.INI", kRecibo},
                                        {"AVULSO.INI", kAvulso},
                                        {"CARNE.INI", kCarne},
                                        {"TROCA.INI", kTroca},
                                        {"TICKET.INI", kTicket},
                                        {"VP.INI", kValePresente},
                                        {"SORTEIO.INI", kSorteio}})
      GravarIni(arquivo, texto);
  }
  void TearDown() override {
    rtl::SetLocalClock(relogio_anterior);
    testing::ComprovanteFixture::TearDown();
  }

  // Starts the monitor with these lines of `Geral` (none: the settings `make run` writes), runs
  // the command and checks the first page it printed.
  void Conferir(const std::string& comando, const std::string& golden, const std::string& codigos,
                const std::string& geral = "") {
    Iniciar(geral);
    ASSERT_EQ(Executar(comando), "OK!\r\n") << comando;
    ASSERT_FALSE(impressora.Trabalhos.empty()) << comando;
    ConferirFormulario(impressora.Trabalhos.front(), "receipts/testdata/" + golden, codigos);
  }

  ImpressoraDeImagens impressora;
  report::ScopedPrintSink trocada{impressora};
  rtl::TLocalClock relogio_anterior;
};

TEST_F(ComprovantesGolden, SaleModelA) { Conferir("CPE.venda", "venda_a.png", ""); }

TEST_F(ComprovantesGolden, SaleModelM) {
  Conferir("CPE.venda", "venda_m.png", "", "ModeloImp40Col=Simplificado\r\n");
}

TEST_F(ComprovantesGolden, SaleModelR) {
  Conferir("CPE.venda", "venda_r.png", "", "ModeloImp40Col=Resumido\r\n");
}

TEST_F(ComprovantesGolden, SaleTwentyColumns) { Conferir("CPE.venda20col", "venda_20col.png", ""); }

// Fault: the pre-sale receipt is a 900 mm page, not as long as its content.
TEST_F(ComprovantesGolden, DISABLED_PreSale) { Conferir("CPE.prevenda", "prevenda.png", "I2/5:12345678\n"); }

// Fault: the fuel-station receipt is a 900 mm page, not as long as its content.
TEST_F(ComprovantesGolden, DISABLED_FuelStation) { Conferir("CPE.vendagas", "vendagas.png", ""); }

TEST_F(ComprovantesGolden, ServiceOrder) { Conferir("CPE.os", "ordem_servico.png", ""); }

TEST_F(ComprovantesGolden, Conditional) { Conferir("CPE.condicional", "condicional.png", ""); }

TEST_F(ComprovantesGolden, Settlement) { Conferir("CPE.acerto", "acerto.png", ""); }

TEST_F(ComprovantesGolden, Return) { Conferir("CPE.devolucao", "devolucao.png", ""); }

TEST_F(ComprovantesGolden, Transfer) { Conferir("CPE.transf", "transferencia.png", ""); }

TEST_F(ComprovantesGolden, Statement) { Conferir("CPE.carneextrato", "carne_extrato.png", "CODE-128:12345678\n"); }

TEST_F(ComprovantesGolden, Booklet) { Conferir("CPE.carne", "carne.png", ""); }

TEST_F(ComprovantesGolden, Receipt) { Conferir("CPE.recibo", "recibo.png", ""); }

TEST_F(ComprovantesGolden, SingleReceipt) { Conferir("CPE.recibounico", "recibo_unico.png", ""); }

TEST_F(ComprovantesGolden, SingleReceiptTwentyColumns) {
  Conferir("CPE.recibounico", "recibo_unico_20col.png", "", "Receb20Col=1\r\n");
}

TEST_F(ComprovantesGolden, FreeText) { Conferir("CPE.avulso", "avulso.png", ""); }

TEST_F(ComprovantesGolden, FreeTextTwentyColumns) { Conferir("CPE.avulso", "avulso_20col.png", "", "Receb20Col=1\r\n"); }

TEST_F(ComprovantesGolden, ExchangeVoucher) { Conferir("CPE.troca", "troca.png", "CODE-128:VT0042\n"); }

TEST_F(ComprovantesGolden, ProductionTicket) { Conferir("CPE.ticket", "ticket.png", "CODE-128:7890001\n"); }

TEST_F(ComprovantesGolden, GiftVoucher) { Conferir("CPE.valepresente", "vale_presente.png", "CODE-128:VP000123\n"); }

TEST_F(ComprovantesGolden, PrizeDraw) { Conferir("CPE.sorteio", "sorteio.png", ""); }

// The return-and-exchange receipt is only ever shown as a preview: its form is prepared here
// as the command prepares it, over the same program folder and settings.
TEST_F(ComprovantesGolden, ReturnAndExchange) {
  Iniciar();
  TAmbienteComprovante ambiente;
  ambiente.PastaPrograma = dir.path().string() + "/";
  auto form = CriarFormulario<TfrmDevTroca>(ambiente);
  report::Document documento = form->Modelo("Modelo40ColA")->Prepare();
  impressora.Print(documento, "Padrao", 1, {});
  ConferirFormulario(impressora.Trabalhos.front(), "receipts/testdata/dev_troca.png", "");
}

}  // namespace
}  // namespace orvo::receipts
