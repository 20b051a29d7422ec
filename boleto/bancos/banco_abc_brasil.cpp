// boleto/bancos/banco_abc_brasil.cpp — Banco ABC Brasil: nosso número and its digit, barcode,
// printed fields, CNAB 400 and CNAB 240 remittances, CNAB 400 and CNAB 240 returns.
#include "boleto/bancos/banco_abc_brasil.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::AlfanumericoMaiusculo;
using foundation::FiltrarDigitos;
using foundation::PreencherComZeros;
using foundation::RemoverAcentuacao;

constexpr std::string_view kABCBrasil = "ABC Brasil";

std::string ddmmyy_abc(TDateTime data) { return DataCnab(data, "ddmmyy"); }
std::string ddmmyyyy_abc(TDateTime data) { return DataCnab(data, "ddmmyyyy"); }

// A text field of a CNAB 400 record as the bank wants it: without accents.
TCampoCnab texto_plano_abc(int posicao, int largura, const std::string& texto) {
  return CampoTexto(posicao, largura, RemoverAcentuacao(texto));
}

std::string endereco_abc(const std::string& logradouro, const std::string& numero, const std::string& complemento) {
  return logradouro + " " + numero + " " + complemento;
}

// The remittance movement code of each occurrence type: CNAB 400 and CNAB 240.
struct MovimentoABC {
  TOrvoTipoOcorrencia tipo;
  const char* c400;
  const char* c240;
};
constexpr MovimentoABC kMovimentosABC[] = {
    {toRemessaRegistrar, "01", "01"},
    {toRemessaBaixar, "02", "02"},
    {toRemessaConcederAbatimento, "04", "04"},
    {toRemessaCancelarAbatimento, "05", "05"},
    {toRemessaConcederDesconto, "01", "07"},
    {toRemessaCancelarDesconto, "01", "08"},
    {toRemessaAlterarVencimento, "06", "06"},
    {toRemessaProtestar, "09", "09"},
    {toRemessaSustarProtesto, "18", "01"},
    {toRemessaNaoProtestar, "10", "01"},
    {toRemessaAlterarValorTitulo, "47", "01"},
    {toRemessaSustarProtestoBaixarTitulo, "01", "10"},
    {toRemessaSustarProtestoManterCarteira, "01", "11"},
    {toRemessaRecusaAlegacaoSacado, "01", "30"},
};

std::string movimento_abc(TOrvoTipoOcorrencia tipo, TOrvoLayoutRemessa layout) {
  for (const MovimentoABC& m : kMovimentosABC)
    if (m.tipo == tipo) return layout == c240 ? m.c240 : m.c400;
  return "01";
}

std::string especie_400_abc(const std::string& especie) {
  constexpr std::pair<std::string_view, std::string_view> kEspecies[] = {
      {"DM", "01"}, {"NP", "02"}, {"CHQ", "03"}, {"LC", "04"}, {"RC", "05"},
      {"AS", "08"}, {"DS", "12"}, {"CC", "31"}, {"OUT", "99"}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return std::string(codigo);
  return especie;  // written in its two positions, the first two characters kept
}

std::string codigo_pessoa_abc(TOrvoPessoa pessoa, const std::string& nenhum) {
  switch (pessoa) {
    case pFisica: return "1";
    case pJuridica: return "2";
    case pOutras: return "9";
    default: return nenhum;
  }
}

// The mark of a segment of the batch: bank, batch, record type 3, sequence, segment and a blank.
std::vector<TCampoCnab> inicio_segmento_abc(int sequencia, const char* segmento, const std::string& movimento) {
  return {CampoFixo(1, "246" "0001" "3"), CampoFixo(9, NumeroNoCampo(sequencia, 5, kABCBrasil, "sequência do lote")),
          CampoFixo(14, segmento), CampoBrancos(15, 1), CampoFixo(16, movimento)};
}

std::vector<TCampoCnab> com_campos_abc(std::vector<TCampoCnab> campos, std::initializer_list<TCampoCnab> mais) {
  campos.insert(campos.end(), mais.begin(), mais.end());
  return campos;
}

}  // namespace

TOrvoBancoABCBrasil::TOrvoBancoABCBrasil(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoABCBrasil).Valores);
}

std::string TOrvoBancoABCBrasil::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

std::string TOrvoBancoABCBrasil::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const std::string base =
      Boleto().Cedente().Agencia() + ATitulo.Carteira() + PreencherComZeros(ATitulo.NossoNumero(), 10);
  fpModulo->FormulaDigito = foundation::frModulo10;
  fpModulo->MultiplicadorInicial = 1;
  fpModulo->MultiplicadorFinal = 2;
  fpModulo->MultiplicadorAtual = 2;
  fpModulo->Documento = FiltrarDigitos(base);
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoABCBrasil::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  const auto parte = [&](const std::string& texto, int largura, const char* campo) {
    return DigitosNoCampo(rtl::Trim(texto), largura, fpNome, campo + titulo);
  };
  return parte(cedente.Agencia(), 4, "Agencia") + parte(ATitulo.Carteira(), 3, "Carteira") +
         parte(cedente.Operacao, 7, "Operacao") + parte(ATitulo.NossoNumero(), 10, "NossoNumero") +
         CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoABCBrasil::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + cedente.AgenciaDigito + "/" + ATitulo.Carteira() + "/" +
         PreencherComZeros(ATitulo.NossoNumero(), 10) + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoABCBrasil::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + cedente.AgenciaDigito + "/" + cedente.CodigoCedente;
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

void TOrvoBancoABCBrasil::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoTexto(27, 20, cedente.CodigoTransmissao),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, "246"), CampoTexto(80, 15, fpNome),
       CampoFixo(95, ddmmyy_abc(data)), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoABCBrasil::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto centavos = [&](Currency valor, int largura, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(valor), largura, kABCBrasil, campo + titulo);
  };
  const bool com_avalista = !avalista.CNPJCPF.empty();
  std::string tipo_emitente, emitente;
  if (com_avalista) {
    tipo_emitente = avalista.Pessoa == pFisica ? "03" : "04";
    emitente = avalista.CNPJCPF;
  } else {
    tipo_emitente = cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02";
    emitente = cedente.CNPJCPF();
  }
  std::string tipo_multa = "0";
  int64_t multa = 0;
  if (ATitulo.MultaValorFixo && ATitulo.PercentualMulta > 0) {
    // a fixed fine: PercentualMulta holds the amount, in cents here
    tipo_multa = "1";
    multa = CentesimosArredondados(ATitulo.PercentualMulta);
  } else if (ATitulo.PercentualMulta > 0) {
    tipo_multa = "2";
    multa = CentesimosArredondados(ATitulo.PercentualMulta * 100);
  }
  // The bank has codes for its portfolios 110 (4) and 121 (6) only: any other is refused.
  const int64_t carteira = CarteiraDaLista(ATitulo.Carteira(), kABCBrasil, {4, 6, 110, 121});
  const std::string codigo_carteira = carteira == 4 || carteira == 110 ? "4" : "6";
  int64_t dias_protesto = ATitulo.DiasDeProtesto();
  if (dias_protesto == 0 && ATitulo.DataProtesto() > 0)
    dias_protesto = DiaCivil(ATitulo.DataProtesto()) - DiaCivil(ATitulo.Vencimento());
  // The bank's field holds two digits: a longer count keeps its first two.
  const std::string protesto = dias_protesto > 0 ? NumeroNoCampo(dias_protesto, 2, "DiasDeProtesto") : "00";
  const int sequencia = ARemessa.Count() + 1;

  const std::string registro1 = MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, tipo_emitente), CampoFixo(4, DocumentoCnab(emitente, 14)),
       CampoTexto(18, 20, cedente.CodigoTransmissao), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoNumero(63, 10, ATitulo.NossoNumero(), "NossoNumero"), CampoFixo(73, CalcularDigitoVerificador(ATitulo)),
       CampoBrancos(74, 16), CampoFixo(90, tipo_multa), CampoFixo(91, NumeroNoCampo(multa, 13, kABCBrasil, "PercentualMulta" + titulo)),
       CampoFixo(104, multa > 0 ? "01" : "00"), CampoBrancos(106, 2), CampoFixo(108, codigo_carteira),
       CampoFixo(109, movimento_abc(ATitulo.OcorrenciaOriginal().Tipo, c400)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_abc(ATitulo.Vencimento())),
       CampoFixo(127, centavos(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, "246" "00000"),
       CampoTexto(148, 2, especie_400_abc(ATitulo.EspecieDoc)), CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(151, ddmmyy_abc(ATitulo.DataDocumento)), CampoFixo(157, dias_protesto > 0 ? "00" : "10"),
       CampoFixo(159, "00"),
       CampoFixo(161, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, kABCBrasil, "ValorMoraJuros" + titulo)),
       CampoFixo(174, ddmmyy_abc(ATitulo.DataDesconto)), CampoFixo(180, centavos(ATitulo.ValorDesconto, 13, "ValorDesconto")),
       CampoFixo(193, centavos(ATitulo.ValorIOF, 13, "ValorIOF")),
       CampoFixo(206, centavos(ATitulo.ValorAbatimento, 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : "02"), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       texto_plano_abc(235, 30, sacado.NomeSacado), CampoBrancos(265, 10),
       texto_plano_abc(275, 40, endereco_abc(sacado.Logradouro, sacado.Numero, sacado.Complemento)),
       texto_plano_abc(315, 12, sacado.Bairro), CampoFixo(327, PreencherComZeros(FiltrarDigitos(sacado.CEP), 8)),
       texto_plano_abc(335, 15, sacado.Cidade), texto_plano_abc(350, 2, sacado.UF),
       {352, 30, TLadoPreenchimento::Esquerda, U' ', avalista.NomeAvalista}, CampoBrancos(382, 10),
       CampoFixo(392, protesto), CampoFixo(394, "0"), CampoFixo(395, NumeroNoCampo(sequencia, 6, "sequencial do registro"))},
      400));

  // Every record of the title is built before any is added: a refused one leaves none behind.
  std::vector<std::string> registros = {registro1};
  if (com_avalista) registros.push_back(MontarRegistroBeneficiarioFinal400(ATitulo, sequencia + 1));
  const std::string mensagem = MontarRegistroMensagem400(ATitulo, sequencia + static_cast<int>(registros.size()));
  if (!mensagem.empty()) registros.push_back(mensagem);
  for (std::string& nfe : GerarRegistrosNFe(ATitulo, sequencia + static_cast<int>(registros.size())))
    registros.push_back(std::move(nfe));
  for (const std::string& r : registros) ARemessa.Add(r);
}

std::string TOrvoBancoABCBrasil::MontarRegistroBeneficiarioFinal400(TOrvoTitulo& ATitulo, int ASequencia) {
  const TOrvoSacadoAvalista& avalista = ATitulo.Sacado().SacadoAvalista();
  return MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "5"), CampoBrancos(2, 120), CampoFixo(122, avalista.Pessoa == pFisica ? "03" : "04"),
       CampoFixo(124, DocumentoCnab(avalista.CNPJCPF, 14)),
       texto_plano_abc(138, 40, endereco_abc(avalista.Logradouro, avalista.Numero, avalista.Complemento)),
       texto_plano_abc(178, 12, avalista.Bairro), CampoFixo(190, PreencherComZeros(FiltrarDigitos(avalista.CEP), 8)),
       texto_plano_abc(198, 15, avalista.Cidade), texto_plano_abc(213, 2, avalista.UF), CampoBrancos(215, 180),
       CampoFixo(395, NumeroNoCampo(ASequencia, 6, "sequencial do registro"))},
      400));
}

std::string TOrvoBancoABCBrasil::MontarRegistroMensagem400(TOrvoTitulo& ATitulo, int ASequencia) {
  rtl::TStringList& linhas = !ATitulo.Informativo().Text().empty() ? ATitulo.Informativo() : ATitulo.Mensagem();
  if (linhas.Count() == 0) return {};
  const auto linha = [&linhas](int i) { return i < linhas.Count() ? linhas[i] : std::string(); };
  return MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "20"), texto_plano_abc(3, 69, linha(0)), texto_plano_abc(72, 69, linha(1)),
       texto_plano_abc(141, 69, linha(2)), texto_plano_abc(210, 69, linha(3)), texto_plano_abc(279, 69, linha(4)),
       CampoBrancos(348, 47), CampoFixo(395, NumeroNoCampo(ASequencia, 6, "sequencial do registro"))},
      400));
}

std::vector<std::string> TOrvoBancoABCBrasil::GerarRegistrosNFe(TOrvoTitulo& ATitulo, int ASequencia) {
  TOrvoListadeNFes& lista = ATitulo.ListaDadosNFe();
  const std::string titulo = DoTitulo(ATitulo);
  std::vector<std::string> registros;
  for (int inicio = 0; inicio < lista.Count(); inicio += 3) {
    std::vector<TCampoCnab> campos = {CampoFixo(1, "4")};
    for (int g = 0; g < 3; ++g) {
      const int posicao = 2 + 80 * g;
      if (inicio + g < lista.Count()) {
        const TOrvoDadosNFe& nfe = *lista.GetObject(inicio + g);
        campos.insert(campos.end(),
                      {CampoTexto(posicao, 15, nfe.NumNFe),
                       CampoFixo(posicao + 15, NumeroNoCampo(EmCentavosPar(nfe.ValorNFe), 13, kABCBrasil, "ValorNFe" + titulo)),
                       CampoFixo(posicao + 28, ddmmyyyy_abc(nfe.EmissaoNFe)),
                       {posicao + 36, 44, TLadoPreenchimento::Esquerda, U'0', nfe.ChaveNFe}});
      } else {
        campos.insert(campos.end(), {CampoBrancos(posicao, 15), CampoFixo(posicao + 15, std::string(65, '0'))});
      }
    }
    campos.insert(campos.end(),
                  {CampoBrancos(242, 153), CampoFixo(395, NumeroNoCampo(ASequencia + static_cast<int>(registros.size()), 6, "sequencial do registro"))});
    // the NF-e records keep their letters as given
    registros.push_back(MontarRegistroCnab(campos, 400));
  }
  return registros;
}

void TOrvoBancoABCBrasil::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- CNAB 240 remittance -------------------------------------------------------------------------

std::string TOrvoBancoABCBrasil::GerarRegistroHeader240(int NumeroRemessa) {
  ISequencia = 0;
  fpQtdCobrancaSimples = fpQtdCobrancaVinculada = fpQtdCobrancaCaucionada = fpQtdCobrancaDescontada = 0;
  fpTotalCobrancaSimples = fpTotalCobrancaVinculada = fpTotalCobrancaCaucionada = fpTotalCobrancaDescontada = 0;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? "2" : "1";
  const std::string nome = MaiusculasAscii(RemoverAcentuacao(cedente.Nome));
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "24600000"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoTexto(33, 20, cedente.Convenio),
       CampoTexto(53, 20, cedente.Convenio), CampoTexto(73, 30, nome), CampoTexto(103, 30, "BANCO ABC BRASIL"),
       CampoBrancos(133, 10), CampoFixo(143, "1"), CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)),
       CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoFixo(158, NumeroNoCampo(NumeroRemessa, 6, kABCBrasil, "NumeroRemessa")), CampoFixo(164, "040" "00000"),
       CampoBrancos(172, 69)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "246" "0001" "1" "R" "01"), CampoBrancos(12, 2), CampoFixo(14, "030"), CampoBrancos(17, 1),
       CampoFixo(18, inscricao), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)),
       CampoTexto(34, 20, cedente.Convenio), CampoTexto(54, 20, cedente.Convenio), CampoTexto(74, 30, nome),
       CampoBrancos(104, 80), CampoFixo(184, NumeroNoCampo(NumeroRemessa, 8, kABCBrasil, "NumeroRemessa")),
       CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(200, "00000000"), CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoABCBrasil::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto centavos = [&](Currency valor, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(valor), 15, kABCBrasil, campo + titulo);
  };
  const std::string digito = CalcularDigitoVerificador(ATitulo);
  const std::string movimento = movimento_abc(ATitulo.OcorrenciaOriginal().Tipo, c240);
  const double valor = ATitulo.ValorDocumento().ToDouble();
  std::string carac;
  int* quantidade = nullptr;
  double* total = nullptr;
  switch (ATitulo.CaracTitulo) {
    case tcSimples: carac = "1", quantidade = &fpQtdCobrancaSimples, total = &fpTotalCobrancaSimples; break;
    case tcVinculada: carac = "5", quantidade = &fpQtdCobrancaVinculada, total = &fpTotalCobrancaVinculada; break;
    case tcCaucionada: carac = "3", quantidade = &fpQtdCobrancaCaucionada, total = &fpTotalCobrancaCaucionada; break;
    case tcDescontada: carac = "4", quantidade = &fpQtdCobrancaDescontada, total = &fpTotalCobrancaDescontada; break;
    default:
      // The bank counts four kinds only: a title of another kind would fall out of the batch totals.
      throw EOrvoBoleto(std::string(kABCBrasil) + ": característica do título sem código no banco" + titulo);
  }
  // The bank's records carry only these: the beneficiary keeps them from now on.
  cedente.TipoCarteira = tctRegistrada;
  cedente.TipoDocumento = 2;
  cedente.ResponEmissao = tbCliEmite;
  const std::string distribuicao = cedente.IdentDistribuicao == tbBancoDistribui ? "1" : "2";
  const bool juros = ATitulo.ValorMoraJuros > 0;
  const bool desconto = ATitulo.ValorDesconto > Currency() && ATitulo.DataDesconto > 0;

  ATitulo.Instrucao1 = rtl::Trim(ATitulo.Instrucao1);
  ATitulo.Instrucao2 = rtl::Trim(ATitulo.Instrucao2);
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  std::string dias_protesto = "00";
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > vencimento) {
    if (ATitulo.Instrucao1.empty()) ATitulo.Instrucao1 = "1";
    if (!foundation::TextoEstaEm(ATitulo.Instrucao1, {"0", "1", "2", "3", "9"}))
      throw foundation::EOrvoException(foundation::TextoNativo("Código de protesto informado incorretamente!"));
    // two digits: a longer count keeps its first two
    dias_protesto = NumeroNoCampo(DiaCivil(ATitulo.DataProtesto()) - vencimento, 2, "DiasDeProtesto");
  } else {
    ATitulo.Instrucao1 = "3";
  }
  if (ATitulo.Instrucao2.empty()) ATitulo.Instrucao2 = "2";
  if (!foundation::TextoEstaEm(ATitulo.Instrucao2, {"1", "2", "3"}))
    throw foundation::EOrvoException(foundation::TextoNativo("Código de Baixa/Devolução informado incorretamente!"));
  const std::string dias_baixa =
      ATitulo.DataBaixa > 0 ? NumeroNoCampo(std::llabs(DiaCivil(ATitulo.DataBaixa) - vencimento), 3, "DataBaixa") : "000";

  int sequencia = ISequencia;
  const std::string p = MontarRegistroCnab(
      com_campos_abc(inicio_segmento_abc(++sequencia, "P", movimento),
                     {CampoTexto(18, 20, cedente.Convenio), CampoFixo(38, "5" "00000"),
                      CampoFixo(44, PreencherComZeros(cedente.Modalidade, 3)),
                      CampoNumero(47, 10, ATitulo.NossoNumero(), "NossoNumero"), CampoFixo(57, digito), CampoFixo(58, carac),
                      CampoFixo(59, "122"), CampoFixo(62, distribuicao), CampoTexto(63, 15, ATitulo.SeuNumero),
                      CampoFixo(78, ddmmyyyy_abc(ATitulo.Vencimento())),
                      CampoFixo(86, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoFixo(101, "00000" "0" "02"),
                      CampoFixo(109, ATitulo.Aceite == atSim ? "S" : "N"),
                      CampoFixo(110, ddmmyyyy_abc(ATitulo.DataDocumento)), CampoFixo(118, juros ? "1" : "3"),
                      CampoFixo(119, juros ? ddmmyyyy_abc(ATitulo.DataMoraJuros) : "00000000"),
                      CampoFixo(127, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, kABCBrasil,
                                                   "ValorMoraJuros" + titulo)),
                      CampoFixo(142, desconto ? "1" : "0"),
                      CampoFixo(143, desconto ? ddmmyyyy_abc(ATitulo.DataDesconto) : "00000000"),
                      CampoFixo(151, centavos(ATitulo.ValorDesconto, "ValorDesconto")),
                      CampoFixo(166, centavos(ATitulo.ValorIOF, "ValorIOF")),
                      CampoFixo(181, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")),
                      CampoTexto(196, 25, PreencherComZeros(ATitulo.NossoNumero(), 10) + digito),
                      CampoTexto(221, 1, ATitulo.Instrucao1), CampoFixo(222, dias_protesto),
                      CampoTexto(224, 1, ATitulo.Instrucao2), CampoFixo(225, dias_baixa), CampoFixo(228, "09" "0000000000"),
                      CampoBrancos(240, 1)}),
      240);

  const std::string cep = FiltrarDigitos(sacado.CEP);
  const std::string endereco =
      rtl::Trim(rtl::Trim(sacado.Logradouro) + " " + rtl::Trim(sacado.Numero) + rtl::Trim(sacado.Complemento));
  const std::string q = MontarRegistroCnab(
      com_campos_abc(inicio_segmento_abc(++sequencia, "Q", movimento),
                     {CampoFixo(18, codigo_pessoa_abc(sacado.Pessoa, "9")), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
                      CampoTexto(34, 40, rtl::Trim(sacado.NomeSacado)), CampoTexto(74, 40, endereco),
                      CampoTexto(114, 15, rtl::Trim(sacado.Bairro)), CampoFixo(129, PreencherComZeros(Copiar(cep, 1, 5), 5)),
                      CampoFixo(134, PreencherComZeros(Copiar(cep, 6, 3), 3)), CampoTexto(137, 15, rtl::Trim(sacado.Cidade)),
                      CampoTexto(152, 2, sacado.UF),
                      CampoTexto(154, 1, avalista.CNPJCPF.empty() ? "0" : codigo_pessoa_abc(avalista.Pessoa, " ")),
                      CampoFixo(155, DocumentoCnab(avalista.CNPJCPF, 15)), CampoTexto(170, 40, avalista.NomeAvalista),
                      CampoFixo(210, "000"), CampoBrancos(213, 28)}),
      240);

  const bool multa = ATitulo.PercentualMulta > 0;
  const std::string r = MontarRegistroCnab(
      com_campos_abc(inicio_segmento_abc(++sequencia, "R", movimento),
                     {CampoFixo(18, "0" "00000000" + std::string(15, '0') + "0" "00000000" + std::string(15, '0')),
                      CampoFixo(66, DefineCodigoTipoMulta(ATitulo)), CampoFixo(67, multa ? ddmmyyyy_abc(ATitulo.DataMulta) : "00000000"),
                      CampoFixo(75, NumeroNoCampo(multa ? CentesimosArredondados(ATitulo.PercentualMulta) : 0, 15, kABCBrasil,
                                                  "PercentualMulta" + titulo)),
                      CampoBrancos(90, 151)}),
      240);

  rtl::TStringList& mensagem = ATitulo.Mensagem();
  std::string texto_mensagem(140, ' ');
  if (mensagem.Count() > 0)
    texto_mensagem = foundation::CompletarADireita(mensagem[0], 70) +
                     foundation::CompletarADireita(mensagem.Count() > 1 ? mensagem[1] : std::string(), 70);
  const std::string s = MontarRegistroCnab(
      com_campos_abc(inicio_segmento_abc(++sequencia, "S", movimento),
                     {CampoFixo(18, "1" "01"), CampoTexto(21, 140, texto_mensagem), CampoFixo(161, "01"), CampoBrancos(163, 78)}),
      240);
  std::string texto = p + "\r\n" + q + "\r\n" + r + "\r\n" + s;

  TOrvoListadeNFes& nfes = ATitulo.ListaDadosNFe();
  if (nfes.Count() > 0) {
    std::vector<TCampoCnab> y = com_campos_abc(inicio_segmento_abc(++sequencia, "Y", movimento), {CampoFixo(18, "52")});
    for (int i = 0; i < 2; ++i) {
      const int posicao = 20 + 82 * i;
      if (i < nfes.Count()) {
        const TOrvoDadosNFe& nfe = *nfes.GetObject(i);
        y.insert(y.end(), {CampoTexto(posicao, 15, nfe.NumNFe), CampoFixo(posicao + 15, centavos(nfe.ValorNFe, "ValorNFe")),
                           CampoFixo(posicao + 30, ddmmyyyy_abc(nfe.EmissaoNFe)), CampoTexto(posicao + 38, 44, nfe.ChaveNFe)});
      } else {
        y.insert(y.end(), {CampoBrancos(posicao, 15), CampoFixo(posicao + 15, std::string(67, '0'))});
      }
    }
    y.push_back(CampoBrancos(184, 57));
    texto += "\r\n" + MontarRegistroCnab(y, 240);
  }
  // Every segment was built: only now do the sequence and the counters move.
  ISequencia = sequencia;
  ++*quantidade;
  *total += valor;
  return texto;
}

std::string TOrvoBancoABCBrasil::GerarRegistroTrailler240(rtl::TStringList&) {
  const auto contagem = [](int quantidade, double total, const char* campo) {
    return NumeroNoCampo(quantidade, 6, kABCBrasil, campo) +
           NumeroNoCampo(CentesimosArredondados(total), 17, kABCBrasil, campo);
  };
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "24600015"), CampoBrancos(9, 9),
       CampoFixo(18, NumeroNoCampo(ISequencia + 2, 6, kABCBrasil, "registros do lote")),
       CampoFixo(24, contagem(fpQtdCobrancaSimples, fpTotalCobrancaSimples, "cobrança simples")),
       CampoFixo(47, contagem(fpQtdCobrancaVinculada, fpTotalCobrancaVinculada, "cobrança vinculada")),
       CampoFixo(70, contagem(fpQtdCobrancaCaucionada, fpTotalCobrancaCaucionada, "cobrança caucionada")),
       CampoFixo(93, contagem(fpQtdCobrancaDescontada, fpTotalCobrancaDescontada, "cobrança descontada")),
       CampoBrancos(116, 125)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "246" "9999" "9"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(ISequencia + 4, 6, kABCBrasil, "registros do arquivo")), CampoFixo(30, "000000"),
       CampoBrancos(36, 205)},
      240);
  return lote + "\r\n" + arquivo;
}

// ---- Returns -------------------------------------------------------------------------------------

void TOrvoBancoABCBrasil::LerRetorno240(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || Copiar(ARetorno[0], 1, 3) != "246")
    throw foundation::EOrvoException(boleto.NomeArqRetorno + " não é um arquivo de retorno do banco" + "\r\n" +
                                     "Banco ABC Brasil");
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 240);
  const std::string codigo = Copiar(header, 33, 20);
  const std::string nome = Copiar(header, 73, 30);
  std::string inscricao = AlfanumericoMaiusculo(Copiar(header, 19, 14));
  if (inscricao.size() > 14) inscricao = inscricao.substr(inscricao.size() - 14);
  TOrvoCedente& cedente = boleto.Cedente();
  if (!boleto.LeCedenteRetorno && inscricao != AlfanumericoMaiusculo(cedente.CNPJCPF()))
    throw foundation::EOrvoException("CNPJ\\CPF do arquivo inválido");
  cedente.Nome = nome;
  cedente.CodigoCedente = codigo;
  // The person type first: a CPF comes zero-filled to 14 and is read by its last 11 digits.
  cedente.TipoInscricao = Copiar(header, 18, 1) == "1" ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  // A document the file gives that is no valid CNPJ or CPF refuses the file naming its line.
  DocumentoDoBeneficiarioRetorno(cedente, header, inscricao);

  boleto.ListadeBoletos().Clear();
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      TOrvoTitulo& t = *boleto.CriarTituloNaLista();
      titulo = &t;
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 47, fpTamanhoMaximoNossoNum)));
      t.SeuNumero = Copiar(linha, 59, 15);
      t.NumeroDocumento = Copiar(linha, 59, 15);
      t.SetCarteira(Copiar(linha, 58, 1));
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      t.SetVencimento(DataRetorno(linha, 74, 8));
      t.Sacado().Pessoa = Copiar(linha, 133, 1) == "1" ? pFisica : pJuridica;
      t.Sacado().CNPJCPF = rtl::Trim(Copiar(linha, 134, 15));
      t.Sacado().NomeSacado = rtl::Trim(Copiar(linha, 149, 40));
      const TOrvoTipoOcorrencia tipo = CodOcorrenciaToTipo(OcorrenciaRetorno(linha, 16));
      t.OcorrenciaOriginal().Tipo = tipo;
      t.MotivoRejeicaoComando().Clear();
      t.DescricaoMotivoRejeicaoComando().Clear();
      if (tipo == toRetornoTituloDDARecusadoCIP) {
        t.MotivoRejeicaoComando().Add(Copiar(linha, 214, 8));
        t.DescricaoMotivoRejeicaoComando().Add(Copiar(linha, 214, 8));
      } else {
        for (int posicao = 214; posicao <= 222; posicao += 2) {
          const std::string motivo = Copiar(linha, posicao, 2);
          const std::string aparado = rtl::Trim(motivo);
          if (aparado.empty() || aparado == "00") continue;
          t.MotivoRejeicaoComando().Add(motivo);
          t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(tipo, motivo));
        }
      }
    } else if (segmento == "U" && titulo) {
      ExigirLarguraLinha(linha, i, 240);
      titulo->ValorPago = ValorRetorno(linha, 78, 15);
      titulo->ValorRecebido = ValorRetorno(linha, 78, 15);
      titulo->ValorMoraJuros = ValorRetorno(linha, 18, 15).ToDouble();
      titulo->ValorDesconto = ValorRetorno(linha, 33, 15);
      titulo->ValorAbatimento = ValorRetorno(linha, 48, 15);
      titulo->ValorIOF = ValorRetorno(linha, 63, 15);
      titulo->ValorOutrasDespesas = ValorRetorno(linha, 108, 15);
      titulo->ValorOutrosCreditos = ValorRetorno(linha, 123, 15);
      titulo->DataOcorrencia = DataRetorno(linha, 138, 8);
      titulo->DataCredito = DataRetorno(linha, 146, 8);
    }
  }
}

void TOrvoBancoABCBrasil::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  const std::string& segunda = ARetorno[1];
  ExigirLarguraLinha(header, 0, 400);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  TOrvoCedente& cedente = boleto.Cedente();
  if (boleto.LeCedenteRetorno) cedente.Nome = rtl::Trim(Copiar(header, 47, 30));
  // The beneficiary's code and document come from the first detail. A file of header and trailer
  // only has none: its trailer's blanks would clear the beneficiary or fail the check.
  if (ARetorno.Count() > 2) {
    if (boleto.LeCedenteRetorno) {
      DocumentoDoBeneficiarioRetorno(cedente, segunda, rtl::Trim(Copiar(segunda, 4, 14)));
      cedente.CodigoCedente = rtl::Trim(Copiar(segunda, 18, 20));
    }
    if (rtl::Trim(cedente.CodigoCedente) != rtl::Trim(Copiar(segunda, 18, 20)))
      throw foundation::EOrvoException(
          rtl::Format(foundation::TextoNativo("O Código de cedente do arquivo %s não é o mesmo do componente %s."),
                      {Copiar(segunda, 18, 20), cedente.CodigoCedente}));
    cedente.TipoInscricao =
        InteiroRetorno(segunda, 2, 2, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 10)));
    t.SetCarteira(Copiar(linha, 83, 3));
    t.NumeroDocumento = Copiar(linha, 117, 10);
    const TOrvoTipoOcorrencia tipo = CodOcorrenciaToTipo(OcorrenciaRetorno(linha, 109));
    t.OcorrenciaOriginal().Tipo = tipo;
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    switch (CodigoRetorno(linha, 174, 2)) {
      case 1: t.EspecieDoc = "DM"; break;
      case 2: t.EspecieDoc = "NP"; break;
      case 3: t.EspecieDoc = "CH"; break;
      case 4: t.EspecieDoc = "LC"; break;
      case 5: t.EspecieDoc = "RC"; break;
      case 8: t.EspecieDoc = "AS"; break;
      case 12: t.EspecieDoc = "DS"; break;
      case 31: t.EspecieDoc = "CC"; break;
      case 99: t.EspecieDoc = "OUT"; break;
      default: break;
    }
    // The collection kind is a digit: anything else is refused naming the file, the line and the
    // column (read as 0 it would pass for a kind the bank never sent).
    const std::string carac = Copiar(linha, 108, 1);
    if (carac.size() != 1 || carac[0] < '0' || carac[0] > '9')
      throw EOrvoBoleto((boleto.NomeArqRetorno.empty() ? std::string("Linha ") : "Arquivo " + boleto.NomeArqRetorno + ", linha ") +
                        std::to_string(i + 1) + ", coluna 108: característica do título \"" + carac + "\" não é um número.");
    switch (carac[0]) {
      case '1': t.CaracTitulo = tcSimples; break;
      case '2': t.CaracTitulo = tcVinculada; break;
      case '3': t.CaracTitulo = tcCaucionada; break;
      case '4': t.CaracTitulo = tcDescontada; break;
      default: break;
    }
    if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    if (const TDateTime credito = DataRetorno(linha, 386, 6); credito > 0) t.DataCredito = credito;
    if (tipo == toRetornoBaixaRejeitada || tipo == toRetornoInstrucaoRejeitada || tipo == toRetornoRegistroRecusado) {
      for (int posicao = 378; posicao <= 382; posicao += 2) {
        // a blank pair counts as a reason; only "00" is none
        const std::string motivo = Copiar(linha, posicao, 2);
        if (motivo == "00") continue;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(tipo, motivo));
      }
    }
  }
}

}  // namespace orvo::boleto
