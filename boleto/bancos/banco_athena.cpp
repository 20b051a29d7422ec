// boleto/bancos/banco_athena.cpp — Athena: the CNAB 400 header and detail over Bradesco's layout.
#include "boleto/bancos/banco_athena.h"

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "foundation/util_math.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {

TOrvoBancoAthenaBradesco::TOrvoBancoAthenaBradesco(TOrvoBanco& AOwner) : TOrvoBancoBradesco(AOwner) {}

void TOrvoBancoAthenaBradesco::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, DigitosNoCampo(cedente.CodigoCedente, 20, fpNome, "CodigoCedente")),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, "000"), CampoTexto(80, 15, "ATHENABANCO"),
       CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoBrancos(101, 7),
       {108, 3, TLadoPreenchimento::Esquerda, U' ', fpCodParametroMovimento},
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, fpNome, "NumeroRemessa")), CampoBrancos(118, 277),
       CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoAthenaBradesco::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  std::string linha = MontarLinhaRegistro1(ATitulo, ARemessa);
  // The carteira, agency and account block is not sent to Athena.
  linha.replace(20, 17, std::string(17, '0'));
  ARemessa.Add(MaiusculasAscii(linha));
}

}  // namespace orvo::boleto
