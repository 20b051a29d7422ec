// boleto/bancos/banco_c6.cpp — C6 Bank: nosso-número digit, barcode, CNAB 400 remittance and return.
#include "boleto/bancos/banco_c6.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

std::string ddmmyy_c6(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

bool antes_de_2000_c6(TDateTime data) { return DiaCivil(data) < DiaCivil(rtl::EncodeDate(2000, 1, 1)); }

}  // namespace

void TrocarCampoCnab(std::vector<TCampoCnab>& ACampos, TCampoCnab ACampo) {
  const int inicio = ACampo.Posicao, fim = ACampo.Posicao + ACampo.Largura;
  auto it = ACampos.begin();
  while (it != ACampos.end() && it->Posicao < inicio) ++it;
  auto ate = it;
  while (ate != ACampos.end() && ate->Posicao < fim) ++ate;
  it = ACampos.erase(it, ate);
  ACampos.insert(it, std::move(ACampo));
}

TOrvoBancoC6::TOrvoBancoC6(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoC6).Valores);
  fpLayoutVersaoArquivo = 22;
  fpLayoutVersaoLote = 0;
  fpDensidadeGravacao.clear();
  fpCodParametroMovimento.clear();
  fpModuloMultiplicadorInicial = 2;
  fpModuloMultiplicadorFinal = 7;
  fpCodigosMoraAceitos = "01";
}

std::string TOrvoBancoC6::DigitoModuloToTexto() {
  return DigitoModulo11ComP();
}

std::string TOrvoBancoC6::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string codigo = DigitosNoCampo(FiltrarDigitos(cedente.CodigoCedente), 12, fpNome,
                                            "CodigoCedente" + DoTitulo(ATitulo));
  return codigo + ATitulo.NossoNumero() + ATitulo.Carteira() +
         (cedente.ResponEmissao == tbCliEmite ? "4" : "3");
}

std::string TOrvoBancoC6::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) { return ATitulo.NossoNumero(); }

std::string TOrvoBancoC6::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  int64_t codigo = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(cedente.CodigoCedente), codigo)) codigo = 0;
  return cedente.Agencia() + " / " + std::to_string(codigo);
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

std::string TOrvoBancoC6::TextoDoRegistro(const std::string& ALinha) { return MaiusculasAscii(ALinha); }

std::string TOrvoBancoC6::Numero(int64_t AValor, int ALargura, const std::string& ACampo, TOrvoTitulo& ATitulo) {
  return NumeroNoCampo(AValor, ALargura, fpNome, ACampo + DoTitulo(ATitulo));
}

std::string TOrvoBancoC6::ContaDoRegistro400() {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return DigitosNoCampo(cedente.Conta() + cedente.ContaDigito, 12, fpNome, "Conta e ContaDigito");
}

std::vector<TCampoCnab> TOrvoBancoC6::CamposHeader400(int NumeroRemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string conta = cedente.Modalidade == "2" ? std::string(12, '0') : ContaDoRegistro400();
  return {CampoFixo(1, "01REMESSA01"), CampoFixo(12, "COBRANCA"), CampoBrancos(20, 7),
          CampoFixo(27, DigitosNoCampo(rtl::Trim(cedente.CodigoCedente), 12, fpNome, "CodigoCedente")),
          CampoBrancos(39, 8), CampoTexto(47, 30, cedente.Nome), CampoFixo(77, InteiroComZeros(fpNumero, 3)),
          CampoBrancos(80, 15), CampoFixo(95, ddmmyy_c6(data)), CampoBrancos(101, 8), CampoFixo(109, conta),
          CampoBrancos(121, 266), CampoFixo(387, NumeroNoCampo(NumeroRemessa, 8, fpNome, "NumeroRemessa")),
          CampoFixo(395, "000001")};
}

void TOrvoBancoC6::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  ARemessa.Add(TextoDoRegistro(MontarRegistroCnab(CamposHeader400(NumeroRemessa), 400)));
}

std::string TOrvoBancoC6::GerarRegistroHeader240(int) {
  throw foundation::EOrvoException(foundation::TextoNativo("Não permitido para o layout deste banco."));
}

std::string TOrvoBancoC6::DefineCodigoTipoPagamento(TTipo_Pagamento ATipo) {
  switch (ATipo) {
    case tpAceita_Qualquer_Valor: return "1";
    case tpAceita_Valores_entre_Minimo_Maximo: return "2";
    case tpSomente_Valor_Minimo: return "4";
    case tpNao_Aceita_Valor_Divergente: return "3";
  }
  return "3";
}

double TOrvoBancoC6::JurosAoDia(TOrvoTitulo& ATitulo) {
  if (ATitulo.ValorMoraJuros <= 0) return 0;
  const double valor = ATitulo.ValorDocumento().ToDouble();
  switch (ATitulo.CodigoMoraJuros) {
    case cjTaxaMensal: return foundation::ArredondarNBR5891(valor * (ATitulo.ValorMoraJuros / 30) / 100, 2);
    case cjValorMensal: return foundation::ArredondarNBR5891(ATitulo.ValorMoraJuros / 30, 2);
    case cjTaxaDiaria: return foundation::ArredondarNBR5891(valor * ATitulo.ValorMoraJuros / 100, 2);
    case cjValorDia:
    case cjIsento: break;
  }
  return ATitulo.ValorMoraJuros;
}

std::string TOrvoBancoC6::MensagemUnida(TOrvoTitulo& ATitulo) {
  std::string texto;
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  for (int i = 0; i < mensagem.Count(); ++i) {
    if (i > 0) texto += ' ';
    texto += rtl::Trim(mensagem[i]);
  }
  return rtl::Trim(texto);
}

std::string TOrvoBancoC6::DocumentoOuSeuNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.NumeroDocumento.empty() ? ATitulo.SeuNumero : ATitulo.NumeroDocumento;
}

std::string TOrvoBancoC6::CepDoPagador(TOrvoTitulo& ATitulo) {
  // The CEP as typed ("12345-678") would put its dash into the record: its digits, zero-filled.
  return DigitosNoCampo(FiltrarDigitos(ATitulo.Sacado().CEP), 8, fpNome,
                        "CEP do pagador do título \"" + ATitulo.NumeroDocumento + "\"");
}

std::vector<TCampoCnab> TOrvoBancoC6::CamposDetalhe400(TOrvoTitulo& ATitulo, int ASequencia) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const auto centavos = [&](rtl::Currency valor, const std::string& campo) {
    return Numero(EmCentavosPar(valor), 13, campo, ATitulo);
  };
  const auto data_ou = [](TDateTime data, const std::string& outro) {
    return antes_de_2000_c6(data) ? outro : ddmmyy_c6(data);
  };
  const std::string inscricao = "0" + DefineCodigoInscricaoCedente();
  const std::string documento_cedente = DocumentoCnab(cedente.CNPJCPF(), 14);
  const std::string seu_numero = ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero;
  const std::string mensagem = MensagemUnida(ATitulo);
  // The layout carries the fine as a whole percentage of the face value (383-384).
  const int64_t multa = MultaEmPercentual(ATitulo, 0, "383 a 384");
  const auto valor_ou_brancos = [&](rtl::Currency valor, const std::string& campo) {
    return valor > rtl::Currency(0) ? centavos(valor, campo) : std::string(13, ' ');
  };
  const auto limite = [&](rtl::Currency valor, rtl::Currency percentual, const std::string& campo) {
    if (valor == rtl::Currency(0)) return std::string(13, ' ');
    if (valor > rtl::Currency(0)) return centavos(valor, campo);
    return centavos(percentual, campo);
  };
  std::string divergente = " ";
  if (ATitulo.ValorMinPagamento != rtl::Currency(0) && ATitulo.ValorMaxPagamento != rtl::Currency(0))
    divergente = ATitulo.PercentualMinPagamento > rtl::Currency(0) ? "P" : "V";
  const bool sem_parcial = ATitulo.QtdePagamentoParcial == 0 || ATitulo.TipoPagamento == tpNao_Aceita_Valor_Divergente;

  return {
      CampoFixo(1, "1"), CampoFixo(2, inscricao), CampoFixo(4, documento_cedente),
      CampoFixo(18, ContaDoRegistro400()),
      CampoBrancos(30, 8), CampoTexto(38, 25, seu_numero), CampoFixo(63, "0"),
      CampoFixo(64, DigitosNoCampo(ATitulo.NossoNumero(), 10, fpNome, "NossoNumero")),
      CampoTexto(74, 1, CalcularDigitoVerificador(ATitulo)), CampoBrancos(75, 8),
      CampoFixo(83, InteiroOuZero(ATitulo.Carteira()) == 20 ? "336" : "000"), CampoBrancos(86, 21),
      CampoFixo(107, DigitosNoCampo(rtl::Trim(ATitulo.Carteira()), 2, fpNome, "Carteira")),
      CampoFixo(109, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
      CampoTexto(111, 10, DocumentoOuSeuNumero(ATitulo)), CampoFixo(121, ddmmyy_c6(ATitulo.Vencimento())),
      CampoFixo(127, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoBrancos(140, 8),
      {148, 2, TLadoPreenchimento::Esquerda, U' ', DefineEspecieDoc(ATitulo)}, CampoFixo(150, "N"),
      CampoFixo(151, ddmmyy_c6(ATitulo.DataDocumento)), CampoTexto(157, 4, MontarCampoInstrucoes400(ATitulo)),
      CampoFixo(161, Numero(CentesimosArredondados(JurosAoDia(ATitulo)), 13, "ValorMoraJuros", ATitulo)),
      CampoFixo(174, ATitulo.ValorDesconto == rtl::Currency(0) ? std::string(6, ' ')
                                                               : data_ou(ATitulo.DataDesconto, std::string(6, ' '))),
      CampoFixo(180, centavos(ATitulo.ValorDesconto, "ValorDesconto")),
      CampoFixo(193, data_ou(ATitulo.DataMulta, "000000")), CampoBrancos(199, 7),
      CampoFixo(206, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")),
      CampoFixo(219, DefineCodigoPessoaSacado(ATitulo)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
      CampoTexto(235, 40, sacado.NomeSacado),
      CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
      CampoTexto(315, 12, sacado.Bairro), CampoFixo(327, CepDoPagador(ATitulo)), CampoTexto(335, 15, sacado.Cidade),
      CampoTexto(350, 2, sacado.UF), CampoTexto(352, 30, rtl::Utf8Copy(mensagem, 1, 30)),
      CampoFixo(382, ATitulo.PercentualMulta > 0 ? "2" : "0"),
      CampoFixo(383, Numero(multa, 2, "PercentualMulta", ATitulo)),
      CampoBrancos(385, 1), CampoFixo(386, data_ou(ATitulo.DataMoraJuros, "000000")),
      CampoNumero(392, 2, ATitulo.DiasDeProtesto(), "DiasDeProtesto"), CampoBrancos(394, 1),
      CampoFixo(395, InteiroComZeros(ASequencia, 6)),
      // the beneficiary
      CampoFixo(401, inscricao), CampoFixo(403, documento_cedente), CampoTexto(417, 40, cedente.Nome),
      CampoTexto(457, 40, cedente.Logradouro + " " + cedente.NumeroRes + " " + cedente.Complemento),
      CampoTexto(497, 15, cedente.Cidade), CampoTexto(512, 2, cedente.UF), CampoTexto(514, 8, FiltrarDigitos(cedente.CEP)),
      CampoTexto(522, 120, sacado.Email),
      // discounts 2 and 3, the payment kind and its limits
      CampoFixo(642, data_ou(ATitulo.DataDesconto2, std::string(6, ' '))),
      CampoFixo(648, valor_ou_brancos(ATitulo.ValorDesconto2, "ValorDesconto2")),
      CampoFixo(661, data_ou(ATitulo.DataDesconto3, std::string(6, ' '))),
      CampoFixo(667, valor_ou_brancos(ATitulo.ValorDesconto3, "ValorDesconto3")),
      CampoFixo(680, DefineCodigoTipoPagamento(ATitulo.TipoPagamento)), CampoFixo(681, divergente),
      CampoFixo(682, limite(ATitulo.ValorMinPagamento, ATitulo.PercentualMinPagamento, "ValorMinPagamento")),
      CampoFixo(695, limite(ATitulo.ValorMaxPagamento, ATitulo.PercentualMaxPagamento, "ValorMaxPagamento")),
      CampoBrancos(708, 1),
      CampoFixo(709, sem_parcial ? std::string("  ") : Numero(ATitulo.QtdePagamentoParcial, 2, "QtdePagamentoParcial", ATitulo)),
  };
}

void TOrvoBancoC6::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const std::string detalhe = TextoDoRegistro(MontarRegistroCnab(CamposDetalhe400(ATitulo, ARemessa.Count() + 1), 710));
  const std::string mensagem = MontaInstrucoesCNAB400(ATitulo, ARemessa.Count() + 1);
  // Both records are built before either is added: a refused message leaves no detail alone.
  ARemessa.Add(detalhe);
  if (!mensagem.empty()) ARemessa.Add(mensagem);
}

std::vector<TCampoCnab> TOrvoBancoC6::CamposFinaisMensagem400(TOrvoTitulo& ATitulo, int ASequencia) {
  return {CampoBrancos(322, 44), CampoTexto(366, 10, DocumentoOuSeuNumero(ATitulo)),
          CampoFixo(376, ddmmyy_c6(ATitulo.Vencimento())),
          CampoFixo(382, Numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento", ATitulo)),
          CampoFixo(395, InteiroComZeros(ASequencia, 6))};
}

std::string TOrvoBancoC6::MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) {
  // What the detail's 30 characters leave, worked out here: the title's messages stay whole, so a
  // second remittance of the same titles writes the same records.
  const std::string resto = rtl::Trim(rtl::Utf8Copy(MensagemUnida(ATitulo), 31, 1 << 20));
  if (resto.empty()) return {};
  std::vector<TCampoCnab> campos = {CampoFixo(1, "2"), CampoTexto(2, 80, rtl::Utf8Copy(resto, 1, 80)),
                                    CampoTexto(82, 80, rtl::Utf8Copy(resto, 81, 80)),
                                    CampoTexto(162, 80, rtl::Utf8Copy(resto, 161, 80)),
                                    CampoTexto(242, 80, rtl::Utf8Copy(resto, 241, 80))};
  for (TCampoCnab& c : CamposFinaisMensagem400(ATitulo, nRegistro + 1)) campos.push_back(std::move(c));
  return TextoDoRegistro(MontarRegistroCnab(campos, 400));
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoC6::ErroCampoRetorno(int ALinha, int AColuna, const std::string& ATexto) {
  const std::string& arquivo = Boleto().NomeArqRetorno;
  throw EOrvoBoleto((arquivo.empty() ? std::string("Linha ") : "Arquivo " + arquivo + ", linha ") +
                    std::to_string(ALinha) + ", coluna " + std::to_string(AColuna) + ": " + ATexto);
}

void TOrvoBancoC6::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  if (InteiroRetorno(header, 125, 6, 0) > 0) boleto.DataArquivo = DataRetorno(header, 125, 6);
  boleto.NumeroArquivo = InteiroRetorno(header, 22, 5, 0);
  const std::string codigo = rtl::Trim(Copiar(header, 39, 12));
  // The beneficiary's data in the first detail; a file of header and trailer only has none.
  const bool com_detalhe = ARetorno.Count() > 2;
  static const std::string sem_detalhe;
  const std::string& primeiro = com_detalhe ? ARetorno[1] : sem_detalhe;
  TOrvoCedente& cedente = boleto.Cedente();
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = rtl::Trim(Copiar(header, 47, 30));
    cedente.CodigoCedente = codigo;
    cedente.SetAgencia("0001");
    if (com_detalhe) {
      DocumentoDoBeneficiarioRetorno(cedente, primeiro, rtl::Trim(Copiar(primeiro, 4, 14)));
      cedente.SetConta(rtl::Trim(Copiar(primeiro, 18, 11)));
      cedente.ContaDigito = rtl::Trim(Copiar(primeiro, 29, 1));
    }
  } else if (CompletarAEsquerda(rtl::Trim(cedente.CodigoCedente), 12, U'0') != CompletarAEsquerda(codigo, 12, U'0')) {
    // Both codes zero-filled: a file that carries the code with blanks on the left is the same code.
    throw foundation::EOrvoException(
        rtl::Format(foundation::TextoNativo("O Código de cedente do arquivo %s não é o mesmo do componente %s."),
                    {codigo, cedente.CodigoCedente}));
  }
  if (com_detalhe)
    cedente.TipoInscricao =
        InteiroRetorno(primeiro, 2, 2, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    // The collection kind is a digit: anything else stops the reading, naming the line and column.
    const std::string carac = Copiar(linha, 108, 1);
    if (carac.size() != 1 || carac[0] < '0' || carac[0] > '9')
      ErroCampoRetorno(i + 1, 108, "característica do título \"" + carac + "\" não é um número.");
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, fpTamanhoMaximoNossoNum)));
    t.SetCarteira(Copiar(linha, 107, 2));
    t.NumeroDocumento = Copiar(linha, 117, 10);
    const TOrvoTipoOcorrencia tipo = CodOcorrenciaToTipo(OcorrenciaRetorno(linha, 109));
    t.OcorrenciaOriginal().Tipo = tipo;
    if (tipo == toRetornoBaixaRejeitada || tipo == toRetornoInstrucaoRejeitada || tipo == toRetornoRegistroRecusado) {
      for (int posicao = 378; posicao <= 390; posicao += 4) {
        const std::string motivo = Copiar(linha, posicao, 4);
        if (motivo == "0000") continue;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(tipo, motivo));
      }
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    switch (InteiroRetorno(linha, 174, 2, 0)) {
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
    switch (carac[0]) {
      case '1': t.CaracTitulo = tcSimples; break;
      case '2': t.CaracTitulo = tcVinculada; break;
      case '3': t.CaracTitulo = tcCaucionada; break;
      case '4': t.CaracTitulo = tcDescontada; break;
      default: break;
    }
    if (InteiroRetorno(linha, 147, 6, 0) != 0) t.SetVencimento(DataRetorno(linha, 147, 6));
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    if (InteiroRetorno(linha, 296, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 296, 6);
  }
}

void TOrvoBancoC6::LerRetorno240(rtl::TStringList&) {
  throw foundation::EOrvoException(foundation::TextoNativo("Não permitido para o layout deste banco."));
}

}  // namespace orvo::boleto
