// boleto/bancos/banco_fibra.cpp — Banco Fibra: nosso-número digit, barcode, CNAB 400 remittance and
// return, and the code tables.
#include "boleto/bancos/banco_fibra.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "boleto/bancos/banco_pefisa.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_fibra.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_retorno.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_fibra;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;

// The bank's texts of its return codes.
constexpr std::pair<std::string_view, std::string_view> kDescricoesFibra[] = {
    {"02", "02-Entrada Confirmada"},
    {"03", "03-Entrada Rejeitada"},
    {"05", "05-Campo Livre Alterado"},
    {"06", "06-Liquidação Normal"},
    {"08", "08-Liquidação em Cartório"},
    {"09", "09-Baixa Automática"},
    {"10", "10-Baixa por ter sido liquidado"},
    {"12", "12-Abatimento Concedido"},
    {"13", "13-Abatimento Cancelado"},
    {"14", "14-Vencimento Alterado"},
    {"15", "15-Baixa Rejeitada"},
    {"16", "16-Instrução Rejeitada"},
    {"19", "19-Confirma instrução de protesto"},
    {"20", "20-Confirma instruão de sustação de protesto"},
    {"22", "22-Confirma recebimento de ordem de não protestar"},
    {"23", "23-Protesto enviado a cartório"},
    {"24", "24-Confirma recebimento de ordem de não protestar"},
    {"28", "28-Débito de Tarifas/Custas – Correspondentes"},
    {"40", "40-Tarifa de Entrada (debitada na Liquidação)"},
    {"43", "43-Baixado por ter sido protestado"},
    {"96", "96-Tarifa Sobre Instruções - Mês Anterior"},
    {"97", "97-Tarifa de Baixas - Mês Anterior"},
    {"98", "98-Tarifa de Entradas - Mês Anterior"},
    {"99", "99-Custas de protesto - Mês Anterior"},
};

std::string ddmmyy_fibra(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// A text zero-filled on the left to its width, cut to it when longer.
std::string largura_fibra(const std::string& texto, int n) {
  return CompletarAEsquerda(texto, n, U'0').substr(0, static_cast<std::size_t>(n));
}

}  // namespace

TOrvoBancoFibra::TOrvoBancoFibra(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoFibra).Valores);
  fpLayoutVersaoArquivo = 22;
  fpLayoutVersaoLote = 0;
  fpDensidadeGravacao.clear();
  fpCodParametroMovimento.clear();
  fpOrientacoesBanco->Add("TÍTULO CEDIDO AO BANCO FIBRA SA A SER PAGO APENAS POR ESTE BOLETO.");
}

std::string TOrvoBancoFibra::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

std::string TOrvoBancoFibra::DefineCarteiraNumerica(TOrvoTitulo& ATitulo) {
  if (ATitulo.Carteira() == "D") return "110";
  // Beside the letter D (portfolio 110) the bank's portfolios are numbers: any other text is
  // refused, never put into the check digit, the bar code and the remittance as typed.
  // A carteira typed "6" is kept zero-filled ("006"): it is carteira 121 all the same.
  if (NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira") == 6) return "121";
  return ATitulo.Carteira();
}

std::string TOrvoBancoFibra::DefineCarteiraRemessa(TOrvoTitulo& ATitulo) {
  if (ATitulo.Carteira() == "D") return "D";
  switch (NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira")) {
    case 110: return "D";
    case 6:
    case 121: return "6";
    default: return ATitulo.Carteira();
  }
}

std::string TOrvoBancoFibra::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const std::string base = largura_fibra(Boleto().Cedente().Agencia(), 4) + largura_fibra(DefineCarteiraNumerica(ATitulo), 3) +
                           largura_fibra(ATitulo.NossoNumero(), 10);
  int soma = 0;
  for (std::size_t i = 0; i < base.size(); ++i) {
    const char c = base[base.size() - 1 - i];
    const int produto = (c >= '0' && c <= '9' ? c - '0' : 0) * (i % 2 == 0 ? 2 : 1);
    soma += produto / 10 + produto % 10;
  }
  return std::to_string((10 - soma % 10) % 10);
}

std::string TOrvoBancoFibra::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return largura_fibra(cedente.Agencia(), 4) + largura_fibra(DefineCarteiraNumerica(ATitulo), 3) +
         largura_fibra(cedente.Operacao, 7) + largura_fibra(ATitulo.NossoNumero(), 10) + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoFibra::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return DefineCarteiraNumerica(ATitulo) + "/" + ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoFibra::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return CompletarAEsquerda(cedente.Agencia(), 4, U'0') + "/" + CompletarAEsquerda(cedente.Conta(), 9, U'0');
}

std::string TOrvoBancoFibra::DefineEspecieDoc(TOrvoTitulo& ATitulo) {
  constexpr std::pair<std::string_view, std::string_view> kEspecies[] = {
      {"DM", "01"}, {"NP", "02"}, {"CQ", "03"}, {"LC", "04"}, {"REC", "05"},
      {"AS", "08"}, {"DS", "12"}, {"CC", "31"}, {"OUT", "99"}};
  const std::string especie = rtl::Utf8UpperCase(ATitulo.EspecieDoc);
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return std::string(codigo);
  return ATitulo.EspecieDoc;
}

int TOrvoBancoFibra::DefinePosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 38 : 63; }

void TOrvoBancoFibra::EhObrigatorioAgenciaDV() {}
void TOrvoBancoFibra::EhObrigatorioContaDV() {}

std::string TOrvoBancoFibra::DefineTipoMulta(TOrvoTitulo& ATitulo) {
  if (ATitulo.PercentualMulta <= 0) return "0";
  return ATitulo.MultaValorFixo ? "2" : "1";
}

// ---- tables --------------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoFibra::CodOcorrenciaToTipo(int CodOcorrencia) { return TipoOcorrenciaPefisa(CodOcorrencia); }

std::string TOrvoBancoFibra::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoOcorrenciaPefisa(TipoOcorrencia);
}

std::string TOrvoBancoFibra::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = TipoOcorrenciaToCod(TipoOcorrencia);
  for (const auto& [chave, texto] : kDescricoesFibra)
    if (chave == codigo) return foundation::TextoNativo(texto);
  return {};
}

TOrvoTipoOcorrencia TOrvoBancoFibra::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaFibra, CodOcorrencia);
}

std::string TOrvoBancoFibra::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kRemessaFibra, TipoOcorrencia);
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

std::string TOrvoBancoFibra::Numero(int64_t AValor, int ALargura, const std::string& ACampo, TOrvoTitulo& ATitulo) {
  return NumeroNoCampo(AValor, ALargura, fpNome, ACampo + DoTitulo(ATitulo));
}

void TOrvoBancoFibra::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoTexto(27, 20, cedente.CodigoCedente),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, "224"), CampoTexto(80, 15, fpNome),
       CampoFixo(95, ddmmyy_fibra(data)), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoFibra::GerarRegistroHeader240(int) {
  throw foundation::EOrvoException(foundation::TextoNativo("Não implementado CNAB240"));
}

void TOrvoBancoFibra::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const auto centavos = [&](rtl::Currency valor, const std::string& campo) {
    return Numero(EmCentavosPar(valor), 13, campo, ATitulo);
  };
  int64_t dias_multa = 0;
  if (ATitulo.DataMulta > 0) dias_multa = std::max<int64_t>(0, DiaCivil(ATitulo.DataMulta) - DiaCivil(ATitulo.Vencimento()));
  const TDateTime desconto = ATitulo.DataDesconto;
  // The CEP as typed ("12345-678") would put its dash into the record: its digits, zero-filled.
  const std::string cep = DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, fpNome,
                                         "CEP do pagador do título \"" + ATitulo.NumeroDocumento + "\"");
  const std::string detalhe = MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoNumero(2, 2, DefineCodigoInscricaoCedente(), "tipo de inscrição"), CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)),
       CampoTexto(18, 20, cedente.CodigoCedente), CampoTexto(38, 25, ATitulo.NumeroDocumento),
       CampoFixo(63, DigitosNoCampo(ATitulo.NossoNumero(), 10, fpNome, "NossoNumero") + CalcularDigitoVerificador(ATitulo)),
       CampoFixo(74, std::string(13, '0')), CampoBrancos(87, 3), CampoFixo(90, DefineTipoMulta(ATitulo)),
       CampoFixo(91, ATitulo.PercentualMulta > 0
                         ? Numero(CentesimosArredondados(ATitulo.PercentualMulta), 13, "PercentualMulta", ATitulo)
                         : std::string(13, '0')),
       CampoNumero(104, 2, dias_multa, "DataMulta"), CampoBrancos(106, 2),
       CampoNumero(108, 1, DefineCarteiraRemessa(ATitulo), "Carteira"),
       CampoFixo(109, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.SeuNumero), CampoFixo(121, ddmmyy_fibra(ATitulo.Vencimento())),
       CampoFixo(127, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoFixo(140, "224" "0000" "0"),
       {148, 2, TLadoPreenchimento::Esquerda, U' ', DefineEspecieDoc(ATitulo)}, CampoFixo(150, DefineLetraAceite(ATitulo)),
       CampoFixo(151, ddmmyy_fibra(ATitulo.DataDocumento)), CampoTexto(157, 4, MontarCampoInstrucoes400(ATitulo)),
       CampoFixo(161, Numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros", ATitulo)),
       CampoFixo(174, DiaCivil(desconto) < DiaCivil(rtl::EncodeDate(2000, 1, 1)) ? std::string("000000")
                                                                               : ddmmyy_fibra(desconto)),
       CampoFixo(180, centavos(ATitulo.ValorDesconto, "ValorDesconto")),
       CampoFixo(193, centavos(ATitulo.ValorIOF, "ValorIOF")),
       CampoFixo(206, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")),
       CampoFixo(219, DefineCodigoPessoaSacado(ATitulo)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 30, sacado.NomeSacado), CampoBrancos(265, 10),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
       CampoTexto(315, 12, sacado.Bairro), CampoFixo(327, cep), CampoTexto(335, 15, sacado.Cidade),
       CampoTexto(350, 2, sacado.UF), CampoTexto(352, 30, sacado.SacadoAvalista().NomeAvalista), CampoBrancos(382, 10),
       CampoNumero(392, 2, ATitulo.DiasDeProtesto(), "DiasDeProtesto"), CampoFixo(394, "0"),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
  // Every record is built before any is added: a refused one leaves no part of the title behind.
  std::vector<std::string> registros = {detalhe};
  const int base = ARemessa.Count() + 1;
  if (std::string mensagem = MontaInstrucoesCNAB400(ATitulo, base); !mensagem.empty()) registros.push_back(std::move(mensagem));
  for (std::string& nfe : GerarRegistrosNFe(ATitulo, base + static_cast<int>(registros.size())))
    registros.push_back(std::move(nfe));
  if (!sacado.SacadoAvalista().CNPJCPF.empty())
    registros.push_back(RegistroAvalista(ATitulo, base + static_cast<int>(registros.size())));
  for (std::string& r : registros) ARemessa.Add(std::move(r));
}

std::string TOrvoBancoFibra::MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) {
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() == 0) return {};
  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  return MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "20"), CampoTexto(3, 69, linha(0)), CampoTexto(72, 69, linha(1)), CampoTexto(141, 69, linha(2)),
       CampoTexto(210, 69, linha(3)), CampoTexto(279, 69, linha(4)), CampoBrancos(348, 47),
       CampoFixo(395, NumeroNoCampo(nRegistro + 1, 6, "sequencial do registro"))},
      400));
}

std::vector<std::string> TOrvoBancoFibra::GerarRegistrosNFe(TOrvoTitulo& ATitulo, int ASequencia) {
  std::vector<std::string> registros;
  TOrvoListadeNFes& nfes = ATitulo.ListaDadosNFe();
  for (int inicio = 0; inicio < nfes.Count(); inicio += 3) {
    std::vector<TCampoCnab> campos = {CampoFixo(1, "4")};
    for (int j = 0; j < 3; ++j) {
      const int posicao = 2 + j * 80;
      if (inicio + j < nfes.Count()) {
        const TOrvoDadosNFe& nfe = *nfes.GetObject(inicio + j);
        campos.push_back(CampoTexto(posicao, 15, nfe.NumNFe));
        campos.push_back(CampoFixo(posicao + 15, Numero(EmCentavosPar(nfe.ValorNFe), 13, "ValorNFe", ATitulo)));
        campos.push_back(CampoFixo(posicao + 28, rtl::FormatDateTime("ddmmyyyy", nfe.EmissaoNFe)));
        campos.push_back(CampoFixo(posicao + 36, DigitosNoCampo(nfe.ChaveNFe, 44, fpNome, "ChaveNFe")));
      } else {
        campos.push_back(CampoBrancos(posicao, 15));
        campos.push_back(CampoFixo(posicao + 15, std::string(65, '0')));
      }
    }
    campos.push_back(CampoBrancos(242, 153));
    campos.push_back(CampoFixo(395, NumeroNoCampo(ASequencia + static_cast<int>(registros.size()), 6, "sequencial do registro")));
    // The NF-e numbers go as they are, letter case kept.
    registros.push_back(MontarRegistroCnab(campos, 400));
  }
  return registros;
}

std::string TOrvoBancoFibra::RegistroAvalista(TOrvoTitulo& ATitulo, int ASequencia) {
  const TOrvoSacadoAvalista& a = ATitulo.Sacado().SacadoAvalista();
  return MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "5"), CampoBrancos(2, 120), CampoNumero(122, 2, DefineCodigoPessoaAvalista(ATitulo), "tipo de inscrição"),
       CampoFixo(124, DocumentoCnab(a.CNPJCPF, 14)), CampoTexto(138, 40, a.Logradouro + " " + a.Numero + " " + a.Complemento),
       CampoTexto(178, 12, a.Bairro),
       CampoFixo(190, DigitosNoCampo(FiltrarDigitos(a.CEP), 8, fpNome, "CEP do avalista")), CampoTexto(198, 15, a.Cidade),
       CampoTexto(213, 2, a.UF), CampoBrancos(215, 180), CampoFixo(395, NumeroNoCampo(ASequencia, 6, "sequencial do registro"))},
      400));
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoFibra::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string convenio = rtl::Trim(Copiar(header, 27, 20));
  TOrvoCedente& cedente = boleto.Cedente();
  if (!boleto.LeCedenteRetorno && cedente.CodigoCedente != convenio)
    throw foundation::EOrvoException(
        rtl::Format(foundation::TextoNativo("Convênio: %s do arquivo não correspondem aos dados do Cedente!"), {convenio}));
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  if (ARetorno.Count() > 2)
    cedente.TipoInscricao =
        InteiroRetorno(ARetorno[1], 2, 2, 0) == 11 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    if (boleto.LeCedenteRetorno) {
      cedente.Nome = nome;
      t.SetCarteira(Copiar(linha, 83, 3));
      cedente.SetAgencia(Copiar(linha, 18, 4));
      cedente.SetConta(rtl::Trim(Copiar(linha, 22, 16)));
    }
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.EspecieDoc = Copiar(linha, 174, 2);
    t.EspecieDoc = DefineEspecieDoc(t);
    const TOrvoTipoOcorrencia tipo = CodOcorrenciaToTipo(OcorrenciaRetorno(linha, 109));
    t.OcorrenciaOriginal().Tipo = tipo;
    if (tipo == toRetornoRegistroRecusado) t.DescricaoMotivoRejeicaoComando().Add(Copiar(linha, 241, 140));
    // 119-124 lies inside the document number's field: only digits there are a date.
    if (const std::string campo = Copiar(linha, 119, 6); foundation::FiltrarDigitos(campo) == campo &&
                                                         InteiroRetorno(linha, 119, 6, 0) != 0)
      t.SetVencimento(DataRetorno(linha, 119, 6));
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 10)));
    if (InteiroRetorno(linha, 111, 6, 0) > 0) t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (InteiroRetorno(linha, 147, 6, 0) > 0) t.SetVencimento(DataRetorno(linha, 147, 6));
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    // A refused entry carries its reasons' text over the discount, received and interest amounts:
    // it has none of them.
    if (tipo != toRetornoRegistroRecusado) {
      t.ValorDesconto = ValorRetorno(linha, 241, 13);
      t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
      t.ValorRecebido = ValorRetorno(linha, 254, 13);
      t.ValorPago = t.ValorRecebido;
    }
    if (InteiroRetorno(linha, 386, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 386, 6);
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.Liquidacao().Banco = InteiroRetorno(linha, 166, 3, -1);
    t.Liquidacao().Agencia = Copiar(linha, 169, 4);
    t.Liquidacao().Origem.clear();
  }
}

}  // namespace orvo::boleto
